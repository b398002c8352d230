#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// Holds a figure on its feet: turns its body towards `angle` and pushes it up from the ground
/// below, harder the closer the ground is.
class KeepUpright final : public engine::Component {
 public:
  /// Gravity shorter than this counts as none: the support switches itself off at start.
  static constexpr float kNoGravity = 0.00001f;

  engine::Ref<Player> player;
  engine::Ref<engine::Rigidbody2D> body;
  /// Torque per degree away from `angle`.
  float torque = 1;
  float angle = 90;
  /// Length of the probe ray (world units).
  float distance = 1;
  float force = 1;
  uint32_t layerMask = 0;
  /// Whose first three `childLimbs` must all exist for the support to stay.
  engine::Ref<StickmanLimb> limb;

  /// Brings the support back in gradually over `seconds` after the figure was limp.
  void EaseIn(float seconds);
  float easeFactor() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool GroundBelow(float& hitDistance) const;
  bool ChildLimbLost() const;

  double easeStart_ = 0;
  float easeSeconds_ = 0;
};

}  // namespace vendle
