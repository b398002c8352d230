#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  bool BuildShape(Vec2 scale, ColliderShape& shape) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  bool BuildShape(Vec2 scale, ColliderShape& shape) const override;

 private:
  float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

/// A capsule, approximated by an eight-sided convex outline (Box2D has no capsule shape).
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  bool BuildShape(Vec2 scale, ColliderShape& shape) const override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

/// A convex polygon of at most eight points (Box2D's limit); its convex hull is used.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  bool BuildShape(Vec2 scale, ColliderShape& shape) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
