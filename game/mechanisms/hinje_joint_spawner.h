#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A steering wheel: hinged at start to `target` with a motor, and on every peer measuring
/// every physics step how far it turned since the previous step.
class HinjeJointSpawner final : public engine::NetworkBehaviour {
 public:
  /// Degrees: the local rotation at the previous step.
  float lastRotation = 0;
  /// Degrees in (-180, 180]: the last step's turn, clockwise positive.
  float deltaRotation = 0;
  float maxMotorTorque = 0;
  /// Degrees per second.
  float motorSpeed = 0;
  engine::Ref<engine::Rigidbody2D> target;

  /// Measures the turn to the rotation `current` (degrees).
  void Measure(float current);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vendle
