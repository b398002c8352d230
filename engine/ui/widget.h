#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/text_layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Input;

/// A pointer (mouse or finger) as a widget sees it, in canvas units.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
};

/// Drawing in canvas units for one canvas.
struct UIDrawContext {
  Renderer& renderer;
  Mesh& mesh;
  float scale = 1;      // canvas units to pixels
  float screenHeight = 0;
  Rect clip;            // canvas units; the renderer is clipped to it while a widget draws

  PixelRect ToPixels(const Rect& rect) const {
    return {rect.x * scale, screenHeight - (rect.y + rect.height) * scale, rect.width * scale,
            rect.height * scale};
  }
  Vec2 ToPixels(Vec2 point) const { return {point.x * scale, screenHeight - point.y * scale}; }
  void Flush() {
    mesh.DrawTo(renderer);
    mesh.Clear();
  }
  void FillRect(const Rect& rect, const Color& color, float cornerRadius = 0) {
    mesh.AddRect(ToPixels(rect), color, cornerRadius * scale);
  }
  void FillCircle(Vec2 center, float radius, const Color& color);
  /// Text inside a rectangle (flushes the shapes before it).
  void DrawText(std::string_view text, const Rect& box, float fontSize, const Color& color,
                TextAlign align, TextVerticalAlign verticalAlign, bool wrap = false, bool rich = false);
  float TextWidth(std::string_view text, float fontSize) {
    return renderer.TextWidth(text, fontSize * scale) / scale;
  }
};

/// Base of UI parts on an object with a RectTransform. The UI system draws them in hierarchy
/// order and sends pointer events to the top-most one under the pointer whose raycastTarget
/// is set; that widget then receives every event of that pointer until it lifts.
class Widget : public Component {
 public:
  /// Takes pointer input (and hides it from the game).
  bool raycastTarget = true;
  /// An on-screen control for touch: laid out, drawn and touchable (with what it holds) only
  /// while touch is the device in use, so it does not cover the screen on a desktop.
  bool touchControl = false;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  const Rect& rect() const;
  float canvasScale() const;

  virtual void Draw(UIDrawContext& /*context*/) {}
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  /// Released over the widget it was pressed on.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  /// Keyboard, for the focused widget only.
  virtual void OnKeyboard(Input& /*input*/) {}
  /// Lost the keyboard focus.
  virtual void OnFocusLost() {}
  /// Tab and the arrow keys can move the keyboard focus here.
  virtual bool navigable() const { return false; }
  /// Enter while focused.
  virtual void OnSubmit() {}
  /// Left (-1) or Right (+1), from the keys, a controller's D-pad or its stick, while focused.
  /// Returns true when the widget took the step (a slider moves), false to let the focus move.
  virtual bool OnSideways(int /*direction*/) { return false; }
  /// Keeps the keyboard while focused (typed text and arrows are the widget's, not the game's
  /// nor the navigation's).
  virtual bool capturesKeyboard() const { return false; }

  void OnDisable() override;
};

/// A widget with an interactable flag and hover/pressed looks.
class Selectable : public Widget {
 public:
  bool interactable = true;
  Color normalColor = Color::Bytes(236, 240, 245);
  Color highlightedColor = Color::Bytes(255, 255, 255);
  Color pressedColor = Color::Bytes(190, 200, 215);
  Color disabledColor = Color::Bytes(150, 155, 165, 160);

  bool hovered() const;
  bool pressed() const;
  bool focused() const;
  bool navigable() const override { return interactable; }
  /// The look for the current state.
  Color StateColor() const;
};

}  // namespace engine
