/*
 * Lets the user pick one of a list of strings, shown in a popup that covers as many box heights as
 * there are options. The open state isn't stored here but in UISystem, which names a single open
 * dropdown, so opening one replaces another. Clicks on the box and on the popup both arrive in
 * OnPointerClick, which works out the row and passes it to SetValue. Drawing and hit testing share
 * PopupRect, so they agree on where the list is.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
constexpr float kPadding = 10;
}  // namespace

int Dropdown::Clamp(int index) const {
  // An empty list yields 0, as std::clamp must not be given an upper bound of -1.
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  index = Clamp(index);
  if (index == value_) return;
  value_ = index;
  onValueChanged.Invoke();
}

void Dropdown::SetValueWithoutNotify(int index) { value_ = Clamp(index); }

bool Dropdown::isOpen() const { return world().Get<UISystem>().openDropdown() == this; }

void Dropdown::Show() {
  if (interactable && !options.empty()) world().Get<UISystem>().SetOpenDropdown(this);
}

void Dropdown::Hide() {
  // The test keeps this from closing another dropdown that is open.
  if (isOpen()) world().Get<UISystem>().SetOpenDropdown(nullptr);
}

void Dropdown::OnDisable() {
  // Closes the list first so UISystem doesn't go on treating a disabled dropdown as the open one.
  Hide();
  Selectable::OnDisable();
}

Rect Dropdown::PopupRect() const {
  const Rect& box = rect();
  float height = box.height * static_cast<float>(options.size());
  // Near the bottom of the canvas (y 0) the list opens upwards instead.
  if (box.y - height < 0) return {box.x, box.y + box.height, box.width, height};
  return {box.x, box.y - height, box.width, height};
}

bool Dropdown::PopupContains(Vec2 screenPoint) const {
  return PopupRect().Contains(screenPoint / canvasScale());
}

void Dropdown::OnPointerClick(const PointerEvent& event) {
  if (!interactable) return;
  if (!isOpen()) {
    Show();
    return;
  }
  Rect popup = PopupRect();
  if (popup.Contains(event.position) && !options.empty()) {
    // Canvas y grows upwards while rows count from the top. For a popup from y 100 to 220 with
    // rows of 40, a click at 170 gives 50 / 40 = 1.25, so row 1. SetValue clamps a result just
    // past the last row.
    int row = static_cast<int>((popup.y + popup.height - event.position.y) / rect().height);
    SetValue(row);
  }
  Hide();
}

void Dropdown::Draw(UIDrawContext& context) {
  const Rect& box = rect();
  context.FillRect(box, StateColor(), 6);
  // Leaves 0.6 of the box height free at the right for the arrow.
  Rect label{box.x + kPadding, box.y, box.width - 2 * kPadding - box.height * 0.6f, box.height};
  if (!options.empty()) {
    context.DrawText(options[value_], label, fontSize, textColor, TextAlign::kLeft, TextVerticalAlign::kMiddle);
  }
  // A small downward arrow at the right end.
  float s = box.height * 0.22f;
  Vec2 tip{box.x + box.width - box.height * 0.5f, box.center().y - s * 0.5f};
  Vec2 arrow[3] = {context.ToPixels(tip), context.ToPixels(Vec2{tip.x + s, tip.y + s}),
                   context.ToPixels(Vec2{tip.x - s, tip.y + s})};
  context.mesh.AddConvex(arrow, 3, textColor);
}

void Dropdown::DrawPopup(UIDrawContext& context) {
  Rect popup = PopupRect();
  const float row = rect().height;
  context.FillRect(popup, Color::Bytes(250, 250, 252), 4);
  for (size_t i = 0; i < options.size(); ++i) {
    // Uses i + 1 because a Rect starts at its bottom edge: row 0 ends at the popup's top.
    Rect line{popup.x, popup.y + popup.height - row * static_cast<float>(i + 1), popup.width, row};
    if (static_cast<int>(i) == value_) context.FillRect(line, Color::Bytes(200, 220, 250));
    context.DrawText(options[i], {line.x + kPadding, line.y, line.width - kPadding, line.height}, fontSize,
                     textColor, TextAlign::kLeft, TextVerticalAlign::kMiddle);
  }
}

void Dropdown::OnSubmit() {
  // Of three options, 2 is followed by 0. With a single option the value stays the same and
  // onValueChanged doesn't run.
  if (interactable && !options.empty()) SetValue((value_ + 1) % static_cast<int>(options.size()));
}

}  // namespace engine
