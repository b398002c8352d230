#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// Drifts its object at a constant velocity along the object's own axes. Where it is follows
/// the level's shared clock (SharedClock), so every peer has it at the same place: at level
/// time t it stands `direction` × t from where the level placed it. While the World's physics
/// stands still (the editor's stopped level) it stays where it is and drifts on from there.
class Mover final : public engine::Component {
 public:
  /// Displacement per second.
  engine::Vec3 direction;

  /// Where the object is at `seconds` of shared time.
  engine::Vec3 PositionAt(double seconds) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  /// Displacement per second in world axes.
  engine::Vec3 Velocity() const;

  /// Where the object stands at shared time 0.
  engine::Vec3 origin_;
};

/// Turns its object at a constant rate, by the level's shared clock like Mover: at level time
/// t it stands (`speed` + `offset`) × t degrees from the rotation the level gave it. A body on
/// the object turns with the velocity that lands it there, so it pushes what it meets.
class Spinner final : public engine::Component {
 public:
  /// Degrees per second, added to `speed`.
  float offset = 0;
  /// Degrees per second.
  float speed = 0;

  /// The object's rotation at `seconds` of shared time, in degrees in [0, 360).
  float RotationAt(double seconds) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  /// The rotation at shared time 0.
  double base_ = 0;
  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace vendle
