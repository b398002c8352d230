/*
 * Draws the level editor's aids over the camera's view and hides marker sprites outside the
 * editor. Each Draw works out its points in world units and turns them into pixels through the
 * view just before adding them to the mesh, so line widths stay in pixels at any zoom. The
 * selection and the links are read afresh from the LevelEditor on each draw, and nothing is drawn
 * for them when there is no editor.
 */
#include "game/levels/editor_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_editor.h"

namespace vendle {

namespace {

// Serves both as the spacing of the stronger lines and as the step when zoomed out, so the lines
// left at that zoom are the stronger ones and the axes.
constexpr int kMajorEvery = 5;
constexpr float kMinPixelsBetweenLines = 6;

}  // namespace

void EditorGrid::Draw(engine::DrawContext& context) {
  const engine::WorldView& view = context.view;
  // The zoom is a divisor below, so zero must not get past this check.
  if (view.pixelsPerUnit <= 0 || std::fabs(view.center.x) > 1e6f ||
      std::fabs(view.center.y) > 1e6f) {
    return;  // nothing sensible to draw so far out
  }
  // Far out, only every fifth line is drawn.
  int step = view.pixelsPerUnit < kMinPixelsBetweenLines ? kMajorEvery : 1;
  // Half the view in world units: 1200 pixels at 100 pixels per unit reach 6 units to each side of
  // the center.
  float halfWidth = view.width * 0.5f / view.pixelsPerUnit;
  float halfHeight = view.height * 0.5f / view.pixelsPerUnit;
  // Rounds outward to a multiple of step, so the lines cover the edges and stay fixed to the world
  // as the camera moves. With step 5, a left edge at -7.2 gives floor(-1.44) = -2, hence -10.
  int left = static_cast<int>(std::floor((view.center.x - halfWidth) / step)) * step;
  int right = static_cast<int>(std::ceil((view.center.x + halfWidth) / step)) * step;
  int bottom = static_cast<int>(std::floor((view.center.y - halfHeight) / step)) * step;
  int top = static_cast<int>(std::ceil((view.center.y + halfHeight) / step)) * step;
  auto colorOf = [&](int line) {
    return line == 0 ? axisColor : line % kMajorEvery == 0 ? majorColor : lineColor;
  };
  for (int x = left; x <= right; x += step) {
    context.mesh.AddLine(view.ToPixels({static_cast<float>(x), static_cast<float>(bottom)}),
                         view.ToPixels({static_cast<float>(x), static_cast<float>(top)}), 1,
                         colorOf(x));
  }
  for (int y = bottom; y <= top; y += step) {
    context.mesh.AddLine(view.ToPixels({static_cast<float>(left), static_cast<float>(y)}),
                         view.ToPixels({static_cast<float>(right), static_cast<float>(y)}), 1,
                         colorOf(y));
  }
}

void SelectionOutline::Draw(engine::DrawContext& context) {
  LevelEditor* editor = LevelEditor::Instance(world());
  engine::GameObject* selected = editor ? editor->selectedObject() : nullptr;
  if (!selected) return;
  for (engine::SpriteRenderer* sprite :
       selected->GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->WorldOutline(outline_, context.view.pixelsPerUnit);
    for (size_t i = 0; i < outline_.size(); ++i) {
      // The modulo joins the last point back to the first, closing the outline.
      context.mesh.AddLine(context.view.ToPixels(outline_[i]),
                           context.view.ToPixels(outline_[(i + 1) % outline_.size()]), width,
                           color);
    }
  }
}

engine::Vec2 LinkLines::MiddleOf(const engine::GameObject& piece, float pixelsPerUnit) {
  // The box starts inside out, so the first point sets both corners. Without any point low stays
  // above high, and the piece's position is returned instead.
  engine::Vec2 low{INFINITY, INFINITY};
  engine::Vec2 high{-INFINITY, -INFINITY};
  for (engine::SpriteRenderer* sprite : piece.GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->WorldOutline(outline_, pixelsPerUnit);
    for (engine::Vec2 point : outline_) {
      low = {std::min(low.x, point.x), std::min(low.y, point.y)};
      high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
  }
  return low.x <= high.x ? (low + high) * 0.5f : piece.transform().position().xy();
}

void LinkLines::Draw(engine::DrawContext& context) {
  LevelEditor* editor = LevelEditor::Instance(world());
  if (!editor) return;
  const LevelDocument& document = editor->document();
  const engine::WorldView& view = context.view;
  auto line = [&](engine::Vec2 from, engine::Vec2 to, const engine::Color& shade) {
    engine::Vec2 a = view.ToPixels(from);
    engine::Vec2 b = view.ToPixels(to);
    context.mesh.AddLine(a, b, width, shade);
    // Half the dot's side: a width of 3 gives 7.5, a square of 15 pixels centered on the line's
    // end.
    const float dot = width * 2.5f;
    context.mesh.AddRect({b.x - dot, b.y - dot, 2 * dot, 2 * dot}, shade, dot);
  };
  for (const PieceLink& link : document.links()) {
    const engine::GameObject* source = document.ObjectOf(link.source);
    const engine::GameObject* target = document.ObjectOf(link.target);
    // A link is skipped while either of its ends has no object.
    if (source && target) {
      line(MiddleOf(*source, view.pixelsPerUnit), MiddleOf(*target, view.pixelsPerUnit), color);
    }
  }
  if (const std::optional<LinkInProgress>& linking = editor->linking()) {
    if (const engine::GameObject* target = document.ObjectOf(linking->target)) {
      // Runs from the cursor to the piece, so the dot lands on the piece that takes the input, as
      // with finished links.
      line(editor->MouseWorldPosition().xy(), MiddleOf(*target, view.pixelsPerUnit),
           pendingColor);
    }
  }
}

void EditorOnly::Start() {
  if (LevelEditor::Instance(world())) return;
  for (engine::SpriteRenderer* sprite : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    sprite->SetEnabled(false);
  }
}

}  // namespace vendle
