#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Box2D welds polygon corners closer than half its linear slop (0.005) and fails on what is
// left of a thinner shape, so nothing thinner than the slop is handed to it.
constexpr float kMinExtent = 0.005f;

Vec2 Scaled(Vec2 v, Vec2 scale) {
  return {v.x * scale.x, v.y * scale.y};
}

// Twice the signed area of the outline; near zero means no usable shape.
float DoubleArea(const ColliderShape& shape) {
  float area = 0;
  for (int i = 0; i < shape.pointCount; ++i) {
    area += Cross(shape.points[i], shape.points[(i + 1) % shape.pointCount]);
  }
  return area;
}

}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

bool BoxCollider2D::BuildShape(Vec2 scale, ColliderShape& shape) const {
  Vec2 half = Scaled(size_, scale) * 0.5f;
  half = {std::fabs(half.x), std::fabs(half.y)};
  if (half.x < kMinExtent || half.y < kMinExtent) return false;
  Vec2 center = Scaled(offset(), scale);
  shape.pointCount = 4;
  shape.points = {center + Vec2{-half.x, -half.y}, center + Vec2{half.x, -half.y},
                  center + Vec2{half.x, half.y}, center + Vec2{-half.x, half.y}};
  return true;
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

bool CircleCollider2D::BuildShape(Vec2 scale, ColliderShape& shape) const {
  float radius = std::fabs(radius_) * std::max(scale.x, scale.y);
  if (radius < kMinExtent) return false;
  shape.isCircle = true;
  shape.center = Scaled(offset(), scale);
  shape.radius = radius;
  return true;
}

void CapsuleCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

bool CapsuleCollider2D::BuildShape(Vec2 scale, ColliderShape& shape) const {
  Vec2 size = Scaled(size_, scale);
  size = {std::fabs(size.x), std::fabs(size.y)};
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float radius = (vertical ? size.x : size.y) * 0.5f;
  float halfLength = (vertical ? size.y : size.x) * 0.5f;
  Vec2 center = Scaled(offset(), scale);
  if (radius < kMinExtent) return false;
  if (halfLength <= radius) {
    shape.isCircle = true;
    shape.center = center;
    shape.radius = radius;
    return true;
  }
  // Each cap is a half circle of four points; the two caps' end points make the straight sides.
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  float axisAngle = vertical ? 90.0f : 0.0f;
  float reach = halfLength - radius;
  shape.pointCount = ColliderShape::kMaxPoints;
  for (int i = 0; i < 4; ++i) {
    float angle = axisAngle - 90.0f + 60.0f * static_cast<float>(i);
    shape.points[i] = center + axis * reach + Rotate({radius, 0}, angle);
    shape.points[i + 4] = center - axis * reach + Rotate({radius, 0}, angle + 180.0f);
  }
  return true;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

bool PolygonCollider2D::BuildShape(Vec2 scale, ColliderShape& shape) const {
  if (points_.size() < 3) return false;
  if (points_.size() > ColliderShape::kMaxPoints) {
    world().log().Warning("PolygonCollider2D on '" + name() + "' uses its first " +
                          std::to_string(ColliderShape::kMaxPoints) + " points only");
  }
  shape.pointCount = static_cast<int>(std::min<size_t>(points_.size(), ColliderShape::kMaxPoints));
  Vec2 center = Scaled(offset(), scale);
  // Corners closer than the extent limit are merged (as Box2D would); what is left must still
  // enclose an area.
  int kept = 0;
  for (int i = 0; i < shape.pointCount; ++i) {
    Vec2 point = center + Scaled(points_[i], scale);
    bool merged = false;
    for (int j = 0; j < kept; ++j) {
      merged |= (point - shape.points[j]).SqrLength() < kMinExtent * kMinExtent;
    }
    if (!merged) shape.points[kept++] = point;
  }
  shape.pointCount = kept;
  return kept >= 3 && std::fabs(DoubleArea(shape)) > kMinExtent * kMinExtent;
}

}  // namespace engine
