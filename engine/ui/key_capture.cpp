#include "engine/ui/key_capture.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

void KeyCapture::Listen() {
  listening_ = true;
  startFrame_ = world().time().frameCount;
  world().Get<UISystem>().SetFocus(this);
}

bool KeyCapture::capturesKeyboard() const {
  return listening_ || stopFrame_ == world().time().frameCount;
}

void KeyCapture::OnKeyboard(Input& input) {
  // The Enter or click that began listening is not the key being asked for.
  if (!listening_ || world().time().frameCount == startFrame_) return;
  if (input.GetKeyDown(Key::kEscape)) {
    Finish(nullptr);
    return;
  }
  for (int key = static_cast<int>(Key::kUnknown) + 1; key < static_cast<int>(Key::kCount); ++key) {
    if (input.GetKeyDown(static_cast<Key>(key))) {
      Binding binding = Binding::OfKey(static_cast<Key>(key));
      Finish(&binding);
      return;
    }
  }
  for (int button = 1; button < Input::kMouseButtons; ++button) {
    if (input.mouseButtonPressedRaw(button)) {
      Binding binding = Binding::OfMouse(button);
      Finish(&binding);
      return;
    }
  }
}

// The left mouse button moves the focus before the keys are read: a press of it while
// listening is the binding asked for.
void KeyCapture::OnFocusLost() {
  if (!listening_) return;
  Input& input = world().Get<Input>();
  if (world().time().frameCount != startFrame_ && input.mouseButtonPressedRaw(0)) {
    Binding binding = Binding::OfMouse(0);
    Finish(&binding);
  } else {
    Finish(nullptr);
  }
}

void KeyCapture::Finish(const Binding* binding) {
  listening_ = false;
  stopFrame_ = world().time().frameCount;
  if (binding) {
    captured_ = *binding;
    onCaptured.Invoke();
  } else {
    onCancelled.Invoke();
  }
}

}  // namespace engine
