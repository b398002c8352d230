#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vendle {

/// Drifts its object at a constant velocity along the object's own axes, every frame on
/// every peer while the World's physics runs.
class Mover final : public engine::Component {
 public:
  /// Displacement per second.
  engine::Vec3 direction;

  void Update() override;
};

/// Turns its object at a constant rate, every frame on every peer while the World's physics
/// runs.
class Spinner final : public engine::Component {
 public:
  /// Degrees per second, added to `speed`.
  float offset = 0;
  /// Degrees per second.
  float speed = 0;

  void Update() override;
};

}  // namespace vendle
