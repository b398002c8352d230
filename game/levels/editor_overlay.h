#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/render_system.h"

namespace engine {
class GameObject;
}

namespace vendle {

/// The editor's background grid: a line every unit across the camera's view, a stronger one
/// every five units and at the axes.
class EditorGrid final : public engine::WorldDrawable {
 public:
  engine::Color lineColor = engine::Color(1, 1, 1, 0.08f);
  engine::Color majorColor = engine::Color(1, 1, 1, 0.14f);
  engine::Color axisColor = engine::Color(1, 0.85f, 0.4f, 0.35f);

  void Draw(engine::DrawContext& context) override;
};

/// Outlines the editor's selected object (every sprite of it) on top of the level.
class SelectionOutline final : public engine::WorldDrawable {
 public:
  engine::Color color = engine::Color::White();
  float width = 3;  // pixels

  void Draw(engine::DrawContext& context) override;

 private:
  std::vector<engine::Vec2> outline_;
};

/// Draws the editor's links: a line from each source to the piece it feeds, ending in a dot
/// at the input, and while the link tool works a line from the piece to the cursor.
class LinkLines final : public engine::WorldDrawable {
 public:
  engine::Color color = engine::Color::White();
  engine::Color pendingColor = engine::Color::White();
  float width = 3;  // pixels

  void Draw(engine::DrawContext& context) override;

 private:
  /// The middle of everything the piece draws; its position when it draws nothing.
  engine::Vec2 MiddleOf(const engine::GameObject& piece, float pixelsPerUnit);

  std::vector<engine::Vec2> outline_;
};

/// Shows the sprites of its object only in the level editor (a spawn point's marker).
class EditorOnly final : public engine::Component {
 public:
  void Start() override;
};

}  // namespace vendle
