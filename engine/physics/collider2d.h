#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_material2d.h"

class b2Fixture;
class b2Body;

namespace engine {

class Rigidbody2D;

/// A convex outline in the collider object's own space, already scaled.
struct ColliderShape {
  static constexpr int kMaxPoints = 8;
  bool isCircle = false;
  Vec2 center;
  float radius = 0;
  int pointCount = 0;
  std::array<Vec2, kMaxPoints> points{};
};

/// Base of the collider shapes. A collider belongs to the body on its own object, else to the
/// nearest ancestor's body (a compound body), else it is a static collider of its own.
class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  float density() const { return density_; }
  /// Re-computes the body's mass at once.
  void SetDensity(float density);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  /// The body this collider is part of; null for a static collider without one.
  Rigidbody2D* attachedRigidbody() const { return attachedBody_; }
  bool OverlapPoint(Vec2 point) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Fills the outline; false when the shape is degenerate (no area).
  virtual bool BuildShape(Vec2 scale, ColliderShape& shape) const = 0;
  /// Rebuilds the shape after a change of its size.
  void ShapeChanged();

 private:
  friend struct Physics2D::Impl;
  friend class Physics2D;

  Physics2D* physics_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  b2Body* ownStaticBody_ = nullptr;  // for a collider without any body
  Rigidbody2D* attachedBody_ = nullptr;
  uint32_t id_ = 0;
  int layer_ = 0;
  size_t listIndex_ = 0;
  size_t looseIndex_ = 0;
  uint32_t seenPose_ = 0;   // of a collider on its own static body
  uint32_t seenScale_ = 0;  // the transform's scale count the shape was built for
  bool isTrigger_ = false;
  float density_ = 1;
  Vec2 offset_;
  std::shared_ptr<PhysicsMaterial2D> material_;
};

}  // namespace engine
