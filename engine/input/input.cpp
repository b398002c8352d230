/*
 * Collects device events in a queue and turns them into input state that stays steady for a frame.
 * The setters drop codes that are out of range and append the rest; OnFrameBegin clears the last
 * frame's edges and replays the queue in order through Apply, which therefore indexes its arrays
 * unchecked. Claims on mouse buttons and rumble requests bypass the queue and act at once.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
// Must come first in each condition, as it guards the array index that follows.
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
}  // namespace

bool Input::GetMouseButton(int button) const {
  return ValidButton(button) && mouse_[button].held && !claimed_[button];
}
bool Input::GetMouseButtonDown(int button) const {
  return ValidButton(button) && mouse_[button].pressed && !claimed_[button];
}
bool Input::GetMouseButtonUp(int button) const {
  return ValidButton(button) && mouse_[button].released && !claimed_[button];
}

// Opposite keys held together cancel to 0.
float Input::KeyAxis(Key negative, Key positive) const {
  return (GetKey(positive) ? 1.0f : 0.0f) - (GetKey(negative) ? 1.0f : 0.0f);
}

float Input::GetAxis(std::string_view name) const {
  // A held key wins over the stick; otherwise the stick gives its analogue value.
  auto merge = [](float keys, float stick) {
    return keys != 0 ? keys : math::Clamp(stick, -1.0f, 1.0f);
  };
  if (name == "Horizontal") {
    // Left and A together sum to -2 and are clamped to -1. Left and D sum to 0, which merge treats
    // as no key, so the stick is read.
    float keys = math::Clamp(KeyAxis(Key::kLeft, Key::kRight) + KeyAxis(Key::kA, Key::kD), -1, 1);
    return merge(keys, sticks_[0].x);
  }
  if (name == "Vertical") {
    float keys = math::Clamp(KeyAxis(Key::kDown, Key::kUp) + KeyAxis(Key::kS, Key::kW), -1, 1);
    return merge(keys, sticks_[0].y);
  }
  if (name == "JX") return merge(0, sticks_[1].x);
  if (name == "JY") return merge(0, sticks_[1].y);
  return 0;
}

const Pointer* Input::FindPointer(int id) const {
  for (const Pointer& pointer : pointers_) {
    if (pointer.id == id) return &pointer;
  }
  return nullptr;
}

// A finger that tapped and lifted within one frame still counts through pressedThisFrame; one that
// only lifted this frame is listed but not counted.
int Input::touchCount() const {
  return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) {
    return p.id != kMousePointer && (p.held || p.pressedThisFrame);
  }));
}

void Input::SetKey(Key key, bool down) {
  if (key <= Key::kUnknown || key >= Key::kCount) return;
  queue_.push_back({Event::kKey, static_cast<int>(key), down, {}, {}});
}
void Input::SetMouseButton(int button, bool down) {
  if (ValidButton(button)) queue_.push_back({Event::kMouseButton, button, down, {}, {}});
}
void Input::SetMousePosition(Vec2 position) { queue_.push_back({Event::kMouseMove, 0, false, position, {}}); }
void Input::AddScroll(Vec2 delta) { queue_.push_back({Event::kScroll, 0, false, delta, {}}); }
void Input::SetTouch(int id, Vec2 position, bool down) {
  // Negative ids are refused so that a finger can't pass for the mouse pointer, whose id is -1.
  if (id >= 0) queue_.push_back({Event::kTouch, id, down, position, {}});
}
void Input::AddText(std::string_view utf8) { queue_.push_back({Event::kText, 0, false, {}, std::string(utf8)}); }
void Input::SetStick(int stick, Vec2 value) {
  if (stick == 0 || stick == 1) queue_.push_back({Event::kStick, stick, false, value, {}});
}

void Input::SetPadButton(PadButton button, bool down) {
  if (button < PadButton::kA || button >= PadButton::kCount) return;
  queue_.push_back({Event::kPad, static_cast<int>(button), down, {}, {}});
}

void Input::Rumble(float strength, float seconds) {
  strength = math::Clamp01(strength);
  // Written as a negation so that a NaN duration is refused too.
  if (strength <= 0 || !(seconds > 0)) return;
  // Only a stronger request replaces the waiting one: 0.6 for 0.2 s displaces 0.3 for 1 s, but a
  // later 0.6 for 5 s is dropped.
  if (!rumble_ || strength > rumble_->strength) rumble_ = RumbleRequest{strength, seconds};
}

// Hands the waiting request over once; a second call gets nullopt until Rumble is called again.
std::optional<Input::RumbleRequest> Input::TakeRumble() {
  std::optional<RumbleRequest> request = rumble_;
  rumble_.reset();
  return request;
}

void Input::ClaimMouseButton(int button) {
  if (ValidButton(button)) claimed_[button] = true;
}

void Input::OnFrameBegin() {
  for (KeyState& key : keys_) key.pressed = key.released = false;
  for (KeyState& button : pads_) button.pressed = button.released = false;
  // Claims are checked before the edges are cleared, because `released` still describes the
  // previous frame. The claim thus lasts through the frame of the release, hiding GetMouseButtonUp
  // as well, and ends at the following frame.
  for (int b = 0; b < kMouseButtons; ++b) {
    // A claimed press stays hidden from the game until its button is back up.
    if (mouse_[b].released || !mouse_[b].held) claimed_[b] = false;
    mouse_[b].pressed = mouse_[b].released = false;
  }
  // Fingers lifted last frame go only now, which leaves their release readable for one whole
  // frame. The mouse entry stays once it exists.
  std::erase_if(pointers_, [](const Pointer& p) { return p.id != kMousePointer && !p.held; });
  for (Pointer& pointer : pointers_) pointer.pressedThisFrame = pointer.releasedThisFrame = false;
  scroll_ = {};
  text_.clear();
  previousMouse_ = mousePosition_;

  std::vector<Event> events;
  // Swapped out so that the queue is empty for the next frame before any event is applied.
  events.swap(queue_);
  for (const Event& event : events) Apply(event);
  // The net movement: going from x 10 to 30 and back to 25 within a frame gives 15.
  mouseDelta_ = mousePosition_ - previousMouse_;
}

void Input::Apply(const Event& event) {
  switch (event.kind) {
    case Event::kKey:
      Change(keys_[static_cast<size_t>(event.code)], event.down);
      if (event.down) device_ = Device::kKeysOrPad;
      break;
    case Event::kPad:
      Change(pads_[static_cast<size_t>(event.code)], event.down);
      if (event.down) device_ = Device::kKeysOrPad;
      break;
    case Event::kMouseButton: {
      Change(mouse_[event.code], event.down);
      // The UI follows the left button through the mouse pointer.
      if (event.code == 0) ApplyPointer(kMousePointer, mousePosition_, event.down);
      break;
    }
    case Event::kMouseMove:
      mousePosition_ = event.value;
      // With nullopt the pointer moves but its held state and edges stay as they are, so a drag
      // continues.
      ApplyPointer(kMousePointer, mousePosition_, std::nullopt);
      break;
    case Event::kScroll:
      scroll_ += event.value;
      break;
    case Event::kTouch:
      ApplyPointer(event.code, event.value, event.down);
      if (event.down) device_ = Device::kTouch;
      break;
    case Event::kText:
      text_ += event.text;
      break;
    case Event::kStick:
      sticks_[event.code] = event.value;
      // Small deflections don't switch the device: (0.3, 0.4) has length 0.5 and is still too
      // short.
      if (event.value.Length() > 0.5f) device_ = Device::kKeysOrPad;
      break;
  }
}

// Edges come only from real changes, so a repeated down does not press again. Down and up in one
// frame leave both `pressed` and `released` set with `held` false, so a quick tap is not lost.
void Input::Change(KeyState& state, bool down) {
  if (down && !state.held) state.pressed = true;
  if (!down && state.held) state.released = true;
  state.held = down;
}

void Input::ApplyPointer(int id, Vec2 position, std::optional<bool> down) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) {
    if (id != kMousePointer && !down.value_or(false)) return;  // a lift of an unknown finger
    pointers_.push_back({id, position, false, false, false});
    // Taken again because push_back may have invalidated the iterator.
    it = pointers_.end() - 1;
  }
  it->position = position;
  if (!down) return;
  if (*down && !it->held) it->pressedThisFrame = true;
  if (!*down && it->held) it->releasedThisFrame = true;
  it->held = *down;
}

}  // namespace engine
