#pragma once

#include "engine/core/component.h"

namespace vendle {

/// Water: every body with a collider in its area is pushed straight up by `force`, once per
/// collider, whatever its size or depth. A body whose weight is below `force` floats up; a
/// heavier one sinks more slowly.
class Water final : public engine::Component {
 public:
  float force = 0;
  /// A body falling in faster than this (units a second) splashes.
  static constexpr float kSplashSpeed = 2;
  /// At most one splash this often (seconds).
  static constexpr double kSplashInterval = 0.25;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

 private:
  double nextSplash_ = 0;
};

}  // namespace vendle
