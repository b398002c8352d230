/*
 * Turns a pointer held on a stick into a direction and draws the stick. A press sets held_ and,
 * for a floating stick, its centre; Follow then updates direction_ on the press and on drags, and
 * Release clears it.
 */
#include "engine/ui/joystick.h"

namespace engine {

float Joystick::radius() const {
  float fits = std::min(rect().width, rect().height) * 0.5f;
  return kind == JoystickKind::kFloating ? std::min(floatingSize * 0.5f, fits) : fits;
}

Vec2 Joystick::center() const {
  return kind == JoystickKind::kFloating && held_ ? floatingCenter_ : rect().center();
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  held_ = true;
  if (kind == JoystickKind::kFloating) {
    // Keep the whole stick inside its area.
    const Rect& area = rect();
    // As radius() is at most half the shorter side, the clamp ranges below can't be inverted.
    float r = radius();
    floatingCenter_ = {math::Clamp(event.position.x, area.x + r, area.x + area.width - r),
                       math::Clamp(event.position.y, area.y + r, area.y + area.height - r)};
  }
  Follow(event.position);
}

void Joystick::Follow(Vec2 point) {
  if (!held_) return;
  // The lower bound avoids dividing by zero when the rectangle or handleRange is 0.
  float reach = std::max(radius() * handleRange, 1e-3f);
  Vec2 offset = (point - center()) / reach;
  float length = offset.Length();
  if (length > 1) offset = offset / length;
  // With a reach of 50, a pointer 100 to the right gives (1, 0). Past the dead zone the value
  // isn't rescaled: at deadZone 0.2 it jumps from 0 to about 0.2.
  direction_ = length < deadZone ? Vec2{} : Vec2{math::Clamp(offset.x, -1, 1), math::Clamp(offset.y, -1, 1)};
}

void Joystick::Release() {
  held_ = false;
  direction_ = {};
}

void Joystick::OnDisable() {
  Release();
  Widget::OnDisable();
}

void Joystick::Draw(UIDrawContext& context) {
  Vec2 at = center();
  float r = radius();
  if (kind == JoystickKind::kFloating && !held_) {
    // Resting: a faint hint of where a floating stick will appear.
    context.FillRect(rect(), Color(1, 1, 1, 0.06f), 12);
  }
  context.FillCircle(at, r, backgroundColor);
  context.FillCircle(at + direction_ * (r * handleRange), r * 0.4f, handleColor);
}

}  // namespace engine
