#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/render_system.h"

namespace engine {

enum class SpriteShape { kBox, kCircle, kCapsule, kPolygon };

/// A filled shape that follows its transform's world position, rotation and scale.
class SpriteRenderer final : public WorldDrawable {
 public:
  SpriteShape shape = SpriteShape::kBox;
  /// Width and height in local units (a circle of size (1, 1) has diameter 1; unequal sides
  /// give an ellipse; a capsule rounds its shorter sides).
  Vec2 size{1, 1};
  /// Local outline of a convex polygon (kPolygon).
  std::vector<Vec2> points;
  Color color;
  /// Mirrors the shape about its local y axis.
  bool flipX = false;

  /// The outline in world space (what is drawn, before the camera).
  void WorldOutline(std::vector<Vec2>& out, float pixelsPerUnit) const;
  void Draw(DrawContext& context) override;

 private:
  std::vector<Vec2> scratch_;
};

/// World-space text centred on its transform; fontSize is the line height in world units.
/// Understands the same colour tags as UI text.
class TextLabel final : public WorldDrawable {
 public:
  std::string text;
  float fontSize = 0.5f;
  Color color;

  void Draw(DrawContext& context) override;
};

/// A straight line between two points (world space unless useWorldSpace is off, then
/// relative to the transform).
class LineRenderer final : public WorldDrawable {
 public:
  Vec3 positions[2];
  float width = 0.1f;
  Color color;
  bool useWorldSpace = true;

  void SetPosition(int index, Vec3 position) { positions[index & 1] = position; }
  void Draw(DrawContext& context) override;
};

}  // namespace engine
