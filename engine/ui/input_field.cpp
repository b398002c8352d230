/*
 * Edits a single line of UTF-8 text held in text_, with caret_ as a byte offset that the editing
 * code moves by whole code points. Focus belongs to UISystem, so being focused means being the
 * widget it names. Typed and pasted text both go through Insert, which filters and limits it
 * before the change is announced. Draw works out the horizontal scroll from the caret, so scroll_
 * follows an edit at the next drawing.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
constexpr float kPadding = 10;

// One line only: line breaks and other control characters from a paste are dropped.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // get dropped as control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  }
  return out;
}
}  // namespace

void InputField::SetText(std::string text) {
  std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  if (text_ != before) onValueChanged.Invoke();
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = characterLimit > 0 ? Utf8Truncate(text, static_cast<size_t>(characterLimit)) : std::move(text);
  // The old offset might lie past the end of the new text or inside one of its characters, so the
  // caret goes to the end.
  caret_ = text_.size();
}

bool InputField::isFocused() const { return world().Get<UISystem>().focused() == this; }

void InputField::ActivateInputField() {
  // A press on a field that already has focus leaves the caret and the blink phase alone.
  if (isFocused()) return;
  world().Get<UISystem>().SetFocus(this);
  caret_ = text_.size();
  focusTime_ = static_cast<float>(world().time().unscaledTime);
}

void InputField::DeactivateInputField() {
  if (isFocused()) world().Get<UISystem>().SetFocus(nullptr);
}

void InputField::Changed() { onValueChanged.Invoke(); }

void InputField::Insert(std::string_view typed) {
  std::string clean = Printable(typed);
  if (characterLimit > 0) {
    // With a limit of 10 and 8 characters present, 2 more fit. The std::min stops the unsigned
    // subtraction from wrapping when the text is already longer than the limit, which then leaves
    // no room.
    size_t room = static_cast<size_t>(characterLimit) - std::min(Utf8Length(text_), static_cast<size_t>(characterLimit));
    clean = Utf8Truncate(clean, room);
  }
  if (clean.empty()) return;
  text_.insert(caret_, clean);
  caret_ += clean.size();
  Changed();
}

void InputField::OnKeyboard(Input& input) {
  // A field made non-interactable while focused gives up the focus at its next keyboard call and
  // ignores that input.
  if (!interactable) {
    DeactivateInputField();
    return;
  }
  const bool control = input.GetKey(Key::kLeftControl) || input.GetKey(Key::kRightControl);
  if (control && input.GetKeyDown(Key::kV)) Insert(input.clipboard());
  if (!input.textInput().empty()) Insert(input.textInput());
  if (input.GetKeyDown(Key::kBackspace) && caret_ > 0) {
    // Removes the whole code point before the caret, which may be several bytes; cutting a single
    // byte could leave broken UTF-8.
    size_t start = Utf8Previous(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    Changed();
  }
  if (input.GetKeyDown(Key::kDelete) && caret_ < text_.size()) {
    size_t end = caret_;
    Utf8Next(text_, end);
    text_.erase(caret_, end - caret_);
    Changed();
  }
  if (input.GetKeyDown(Key::kLeft)) caret_ = Utf8Previous(text_, caret_);
  if (input.GetKeyDown(Key::kRight) && caret_ < text_.size()) Utf8Next(text_, caret_);
  if (input.GetKeyDown(Key::kHome)) caret_ = 0;
  if (input.GetKeyDown(Key::kEnd)) caret_ = text_.size();
  if (input.GetKeyDown(Key::kEscape)) DeactivateInputField();
  if (input.GetKeyDown(Key::kReturn)) {
    // Editing ends before the target is submitted, so the target's OnSubmit runs with this field
    // no longer focused. The target may be unset.
    DeactivateInputField();
    if (Widget* target = submitTarget.get()) target->OnSubmit();
  }
}

void InputField::Draw(UIDrawContext& context) {
  const Rect& box = rect();
  const bool focused = isFocused();
  context.FillRect(box, focused ? highlightedColor : StateColor(), 6);
  Rect inner{box.x + kPadding, box.y, std::max(box.width - 2 * kPadding, 1.0f), box.height};

  if (text_.empty() && !focused) {
    context.DrawText(placeholder, inner, fontSize, placeholderColor, TextAlign::kLeft,
                     TextVerticalAlign::kMiddle);
    return;
  }
  float caretX = context.TextWidth(std::string_view(text_).substr(0, caret_), fontSize);
  // With 200 units of room and the caret at 260, the scroll becomes 60 and the caret sits at the
  // right edge. The next line handles a caret that has moved off to the left.
  if (caretX - scroll_ > inner.width) scroll_ = caretX - inner.width;
  if (caretX < scroll_) scroll_ = caretX;
  // A text that became shorter shows from as far left as it can.
  scroll_ = std::min(scroll_, std::max(0.0f, context.TextWidth(text_, fontSize) - inner.width));
  // Shapes still waiting in the batch must be drawn before the clip changes, or the narrower clip
  // would cut them too.
  context.Flush();
  context.renderer.SetClip(context.ToPixels(inner.Intersect(context.clip)));
  // Moves the left edge by the scroll and widens by the same amount, so the right edge stays at
  // that of `inner`.
  Rect shifted{inner.x - scroll_, inner.y, inner.width + scroll_, inner.height};
  context.DrawText(text_, shifted, fontSize, interactable ? textColor : placeholderColor,
                   TextAlign::kLeft, TextVerticalAlign::kMiddle);
  context.renderer.SetClip(context.ToPixels(context.clip));
  // The caret blinks twice a second while focused.
  float since = static_cast<float>(world().time().unscaledTime) - focusTime_;
  // Counted from focusTime_, the caret shows in the first half of each second, so it is visible
  // right after the field is activated.
  if (focused && std::fmod(since, 1.0f) < 0.5f) {
    float x = inner.x + caretX - scroll_;
    context.FillRect({x, box.center().y - fontSize * 0.6f, 2, fontSize * 1.2f}, textColor);
  }
}

}  // namespace engine
