#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/signals.h"

namespace engine {
class ParticleSystem;
class RotorMotor;
}  // namespace engine

namespace vendle {

/// A switchable fan: while active it blows every body in its area along its up axis, shows
/// its air stream and drives its rotor; switched off, the stream hides and the rotor spins
/// down. Runs on every peer alike.
class Fan final : public LevelSwitchable {
 public:
  /// Strength of the air stream; also scales the particles and the rotor.
  float force = 0;
  engine::Ref<engine::ParticleSystem> ps;
  /// The rotor's motor; its blades are the rotor object's children.
  engine::Ref<engine::RotorMotor> hj;

  void OnTriggerStay2D(engine::Collider2D& other) override;
  void FixedUpdate() override;
  void LateUpdate() override;
};

}  // namespace vendle
