#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "game/mechanisms/signals.h"

namespace engine {
class LineRenderer;
}

namespace vendle {

/// A beam along the laser's up axis, cast on every peer every frame whether or not it is on.
/// While active it is drawn up to what it hits, and a limb of this peer's own figure in it
/// loses its joint in the next physics step; every peer judges only its own figure.
class LevelLaser final : public LevelSwitchable {
 public:
  /// The beam reaches this far.
  static constexpr float kRange = 1000;

  /// The layers the beam considers.
  uint32_t layerMask = 0;
  /// The beam starts here.
  engine::Ref<engine::Transform> point;
  /// Draws the beam.
  engine::Ref<engine::LineRenderer> line;
  /// This frame's cast, kept for the physics step.
  engine::RaycastHit2D hit;

  void Update() override;
  void FixedUpdate() override;
};

}  // namespace vendle
