#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A steering wheel: hinged at start to `target` with a motor, and on every peer measuring
/// every frame how far it turned since the previous frame.
class HinjeJointSpawner final : public engine::NetworkBehaviour {
 public:
  /// Degrees: the local rotation of the previous frame.
  float lastRotation = 0;
  /// Degrees in (-180, 180]: the last frame's turn, clockwise positive.
  float deltaRotation = 0;
  float maxMotorTorque = 0;
  /// Degrees per second.
  float motorSpeed = 0;
  engine::Ref<engine::Rigidbody2D> target;

  /// Measures the turn to the rotation `current` (degrees).
  void Measure(float current);

  void Start() override;
  void Update() override;
};

}  // namespace vendle
