#pragma once

#include "engine/core/event_list.h"
#include "engine/ui/widget.h"

namespace engine {

/// A clickable box: a press and release over it invokes onClick once (when interactable).
/// Its caption is a Text on a child object.
class Button final : public Selectable {
 public:
  EventList onClick;
  float cornerRadius = 8;

  void Draw(UIDrawContext& context) override { context.FillRect(rect(), StateColor(), cornerRadius); }
  void OnPointerClick(const PointerEvent&) override {
    if (interactable) onClick.Invoke();
  }
  void OnSubmit() override {
    if (interactable) onClick.Invoke();
  }
};

/// A button that reports being held: pressed from a pointer's press on it until that
/// pointer lifts (wherever it is by then).
class HoldButton final : public Selectable {
 public:
  bool pressed = false;
  EventList onDown;
  EventList onUp;
  float cornerRadius = 8;

  void Draw(UIDrawContext& context) override {
    context.FillRect(rect(), interactable ? (pressed ? pressedColor : normalColor) : disabledColor,
                     cornerRadius);
  }
  void OnPointerDown(const PointerEvent&) override {
    if (!interactable) return;
    pressed = true;
    onDown.Invoke();
  }
  void OnPointerUp(const PointerEvent&) override { Release(); }
  bool navigable() const override { return false; }
  void OnDisable() override {
    Release();
    Selectable::OnDisable();
  }

 private:
  void Release() {
    if (!pressed) return;
    pressed = false;
    onUp.Invoke();
  }
};

}  // namespace engine
