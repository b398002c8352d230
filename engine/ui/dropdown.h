#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/ui/widget.h"

namespace engine {

/// A box showing the chosen option; a click opens the list of options below it (drawn
/// above all other UI), a click on an option chooses it and closes the list, a click
/// anywhere else closes it.
class Dropdown final : public Selectable {
 public:
  std::vector<std::string> options;
  float fontSize = 22;
  Color textColor = Color::Bytes(20, 24, 32);
  EventList onValueChanged;

  int value() const { return value_; }
  /// Chooses an option (clamped to the list); onValueChanged runs when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  bool isOpen() const;
  void Show();
  void Hide();

  /// The open list's rectangle in canvas units: below the box, or above it when there is
  /// no room below.
  Rect PopupRect() const;
  bool PopupContains(Vec2 screenPoint) const;
  void DrawPopup(UIDrawContext& context);

  void Draw(UIDrawContext& context) override;
  void OnPointerClick(const PointerEvent& event) override;
  /// Enter steps to the next option (round).
  void OnSubmit() override;
  void OnDisable() override;

 private:
  int Clamp(int index) const;
  int value_ = 0;
};

}  // namespace engine
