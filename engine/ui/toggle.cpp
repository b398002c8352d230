/*
 * Holds an on/off state and draws it as a square with an optional tick. Clicks and submits both go
 * through SetIsOn, which notifies only when the state changes.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke();
}

void Toggle::Draw(UIDrawContext& context) {
  const Rect& box = rect();
  float side = std::min(box.height, box.width);
  Rect check{box.x, box.y + (box.height - side) * 0.5f, side, side};
  context.FillRect(check, StateColor(), side * 0.2f);
  if (!isOn_) return;
  // A tick drawn as two strokes.
  float s = side;
  // The points are fractions of the square with y up; the middle one is lowest, so the strokes run
  // down, then up.
  Vec2 a = context.ToPixels(Vec2{check.x + s * 0.22f, check.y + s * 0.52f});
  Vec2 b = context.ToPixels(Vec2{check.x + s * 0.42f, check.y + s * 0.28f});
  Vec2 c = context.ToPixels(Vec2{check.x + s * 0.80f, check.y + s * 0.74f});
  float width = s * 0.14f * context.scale;
  Color color = interactable ? checkColor : disabledColor;
  context.mesh.AddLine(a, b, width, color);
  context.mesh.AddLine(b, c, width, color);
}

}  // namespace engine
