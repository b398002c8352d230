/*
 * Turns shapes, labels and lines placed in the world into pixels. A sprite's outline is built in
 * local units, then scaled, mirrored, rotated and moved into world space, and the context's view
 * maps it to pixels before it joins the shared mesh. Lines join the same mesh, while text goes
 * straight to the renderer, so the mesh is flushed ahead of it to keep the drawing order.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/text_layout.h"

namespace engine {

void SpriteRenderer::WorldOutline(std::vector<Vec2>& out, float pixelsPerUnit) const {
  const Transform& at = transform();
  const Vec3 scale = at.lossyScale();
  // Half the larger scaled side in pixels, from which a curve's segment count is chosen: size (1,
  // 1) at scale 2 and 100 pixels per unit gives 100.
  const float radiusPixels = std::max(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)) *
                             0.5f * pixelsPerUnit;
  out.clear();
  switch (shape) {
    case SpriteShape::kBox:
      out = {{-size.x * 0.5f, -size.y * 0.5f}, {size.x * 0.5f, -size.y * 0.5f},
             {size.x * 0.5f, size.y * 0.5f}, {-size.x * 0.5f, size.y * 0.5f}};
      break;
    case SpriteShape::kCircle:
      outline::Ellipse({}, size * 0.5f, outline::SegmentsFor(radiusPixels), out);
      break;
    case SpriteShape::kCapsule:
      outline::Capsule(size, outline::SegmentsFor(radiusPixels) / 2, out);
      break;
    case SpriteShape::kPolygon:
      out = points;
      break;
  }
  const Vec2 origin = at.position().xy();
  const float rotation = at.rotation();
  const float c = std::cos(rotation * kDeg2Rad), s = std::sin(rotation * kDeg2Rad);
  // Negating the x scale mirrors before the rotation, so the flip follows the shape's own axis; it
  // also reverses the direction in which the points wind.
  const float sx = flipX ? -scale.x : scale.x;
  for (Vec2& point : out) {
    Vec2 scaled{point.x * sx, point.y * scale.y};
    point = origin + Vec2{c * scaled.x - s * scaled.y, s * scaled.x + c * scaled.y};
  }
}

void SpriteRenderer::Draw(DrawContext& context) {
  WorldOutline(scratch_, context.view.pixelsPerUnit);
  for (Vec2& point : scratch_) point = context.view.ToPixels(point);
  context.mesh.AddConvex(scratch_.data(), static_cast<int>(scratch_.size()), color);
}

void TextLabel::Draw(DrawContext& context) {
  if (text.empty()) return;
  context.FlushMesh();
  // For a font whose lines are 1.25 times its em size, a line height of 50 pixels gives a
  // pixelSize of 40.
  const float lineHeight = fontSize * context.view.pixelsPerUnit;
  // The font's em size that gives this distance between lines.
  const float pixelSize = lineHeight / (context.renderer.LineHeight(100) / 100);
  if (pixelSize < 2) return;
  auto lines = LayoutText(context.renderer, ParseRichText(text, color), pixelSize, 0);
  Vec2 center = context.view.ToPixels(transform().position().xy());
  // With an empty box, centring shifts the text by half its own width and height.
  PixelRect box{center.x, center.y, 0, 0};
  DrawTextLines(context.renderer, lines, pixelSize, box, TextAlign::kCenter, TextVerticalAlign::kMiddle);
}

void LineRenderer::Draw(DrawContext& context) {
  Vec3 a = positions[0], b = positions[1];
  if (!useWorldSpace) {
    a = transform().TransformPoint(a);
    b = transform().TransformPoint(b);
  }
  context.mesh.AddLine(context.view.ToPixels(a.xy()), context.view.ToPixels(b.xy()),
                       width * context.view.pixelsPerUnit, color);
}

}  // namespace engine
