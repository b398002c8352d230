#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
}  // namespace engine

namespace vendle {

/// A lever: a handle hinged to the world at its own origin at start, on while the hinge
/// angle is strictly above `activeAngle` (decided on the server).
class LevelLever final : public LogicOutput {
 public:
  engine::Ref<engine::Rigidbody2D> lever;
  /// Degrees: the hinge's limits, measured from the handle's orientation at start.
  float minAngle = 0;
  float maxAngle = 0;
  float activeAngle = 0;
  /// Made at start.
  engine::Ref<engine::HingeJoint2D> hinge;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vendle
