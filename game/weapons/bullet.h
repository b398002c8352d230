#pragma once

#include "engine/core/component.h"

namespace vendle {

/// A bullet: gone 5 seconds after it was made; a fast hit on a limb of this peer's own figure
/// breaks that limb's hinge (the figure then reports the loss to everybody). It passes through
/// any gun it appears within `kGunClearance` of.
class Bullet final : public engine::Component {
 public:
  static constexpr float kLifetime = 5;
  /// Slower hits (and exactly this speed) break nothing.
  static constexpr float kBreakingSpeed = 20.0f;
  /// How close to where it appears a gun is passed through.
  static constexpr float kGunClearance = 0.25f;

  /// Its gunshot where it appears.
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void PassThroughGunsAtStart();
};

}  // namespace vendle
