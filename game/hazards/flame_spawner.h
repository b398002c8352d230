#pragma once

#include "engine/core/component.h"

namespace engine {
struct Prefab;
}

namespace vendle {

/// A burst of flames that every peer makes for itself: for kLifetime seconds each physics
/// step has a kChance of a new, unturned flame at the spawner; then the spawner goes.
class FlameSpawner final : public engine::Component {
 public:
  static constexpr float kLifetime = 2;
  static constexpr float kChance = 0.1f;

  /// Carries a Flame.
  const engine::Prefab* flame = nullptr;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vendle
