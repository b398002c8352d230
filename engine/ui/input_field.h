#pragma once

#include <string>

#include "engine/core/event_list.h"
#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace engine {

/// A one-line text entry. A press focuses it; typing inserts at the caret, Backspace and
/// Delete remove, arrows/Home/End move the caret, Ctrl+V pastes; Enter, Escape or a press
/// elsewhere ends editing (onEndEdit); Enter then submits submitTarget (its OnSubmit, as a
/// button's press). characterLimit > 0 caps the length in characters.
class InputField final : public Selectable {
 public:
  std::string placeholder;
  int characterLimit = 0;
  float fontSize = 22;
  Color textColor = Color::Bytes(20, 24, 32);
  Color placeholderColor = Color::Bytes(120, 126, 140);
  EventList onValueChanged;
  EventList onEndEdit;
  /// What Enter submits: the dialog's confirming button.
  Ref<Widget> submitTarget;

  const std::string& text() const { return text_; }
  /// Replaces the text (cut to the limit); onValueChanged runs when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const;
  /// Byte offset of the caret in the text.
  size_t caret() const { return caret_; }

  void ActivateInputField();
  void DeactivateInputField();

  void Draw(UIDrawContext& context) override;
  void OnPointerDown(const PointerEvent&) override {
    if (interactable) ActivateInputField();
  }
  void OnKeyboard(Input& input) override;
  void OnFocusLost() override { onEndEdit.Invoke(); }
  bool capturesKeyboard() const override { return true; }

 private:
  void Insert(std::string_view typed);
  void Changed();

  std::string text_;
  size_t caret_ = 0;
  float focusTime_ = 0;
  float scroll_ = 0;  // canvas units the text is shifted left to keep the caret visible
};

}  // namespace engine
