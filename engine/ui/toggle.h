#pragma once

#include "engine/core/event_list.h"
#include "engine/ui/widget.h"

namespace engine {

/// An on/off box with a check mark at its left end; a click flips it. Caption: a child Text.
class Toggle final : public Selectable {
 public:
  EventList onValueChanged;
  Color checkColor = Color::Bytes(40, 160, 90);

  bool isOn() const { return isOn_; }
  /// Changes the value; onValueChanged runs when it differs.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void Draw(UIDrawContext& context) override;
  void OnSubmit() override {
    if (interactable) SetIsOn(!isOn_);
  }
  void OnPointerClick(const PointerEvent&) override {
    if (interactable) SetIsOn(!isOn_);
  }

 private:
  bool isOn_ = false;
};

}  // namespace engine
