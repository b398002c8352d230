#pragma once

#include "engine/core/component.h"

namespace vendle {

/// A bullet: gone 5 seconds after it was made; a fast hit on a limb of this peer's own figure
/// breaks that limb's hinge (the figure then reports the loss to everybody).
class Bullet final : public engine::Component {
 public:
  static constexpr float kLifetime = 5;
  /// Slower hits (and exactly this speed) break nothing.
  static constexpr float kBreakingSpeed = 20.0f;

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace vendle
