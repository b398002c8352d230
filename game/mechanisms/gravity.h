#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vendle {

/// Zero gravity for the whole 2D world while enabled; disabling it restores the standard
/// gravity, whatever was in force before and whether or not another one is still enabled.
/// Changing the gravity wakes every body.
class Gravity final : public engine::Component {
 public:
  static constexpr engine::Vec2 kStandard{0, -9.81f};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vendle
