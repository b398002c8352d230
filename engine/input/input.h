#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/key.h"
#include "engine/input/pad_button.h"

namespace engine {

/// One finger, or the mouse (id kMousePointer), in screen pixels: origin bottom-left, y up.
struct Pointer {
  int id = 0;
  Vec2 position;
  bool held = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

/// The World's input state for one frame. The app feeds it from SDL events; headless tests
/// set it directly. Changes made between frames take effect at the next OnFrameBegin, so
/// "pressed this frame" reads true for exactly one frame.
///
/// Screen coordinates are pixels with the origin at the bottom-left corner and y up.
class Input final : public WorldSystem {
 public:
  static constexpr int kMousePointer = -1;
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

  Input() : WorldSystem(SystemPhase::kInput) {}

  // ---- reading (game code) ----
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)].pressed; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].released; }
  /// A game controller's button (any connected controller).
  bool GetPadButton(PadButton button) const { return pads_[Index(button)].held; }
  bool GetPadButtonDown(PadButton button) const { return pads_[Index(button)].pressed; }

  /// Mouse buttons as the game sees them: a press that began over a UI widget is not seen.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  /// A press of this frame whether or not the UI took it.
  bool mouseButtonPressedRaw(int button) const {
    return button >= 0 && button < kMouseButtons && mouse_[button].pressed;
  }
  Vec2 mousePosition() const { return mousePosition_; }
  /// Mouse movement of this frame in pixels (y up).
  Vec2 mouseDelta() const { return mouseDelta_; }
  /// Wheel movement of this frame (y > 0 away from the user); zero while over the UI.
  Vec2 mouseScrollDelta() const { return pointerOverUI ? Vec2{} : scroll_; }
  /// The wheel regardless of the UI (for scrollable widgets).
  Vec2 rawScrollDelta() const { return scroll_; }

  /// A named axis in -1..1: "Horizontal", "Vertical" (arrows, A/D, W/S, left stick),
  /// "JX", "JY" (right stick). Unknown names read 0.
  float GetAxis(std::string_view name) const;
  /// A controller stick as it is (0 left, 1 right), in -1..1 after the dead zone.
  Vec2 stick(int index) const { return index == 0 || index == 1 ? sticks_[static_cast<size_t>(index)] : Vec2{}; }

  /// Mouse and touch points. Released pointers stay listed for the frame they went up.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* FindPointer(int id) const;
  int touchCount() const;

  /// Text typed this frame (UTF-8).
  const std::string& textInput() const { return text_; }
  std::string clipboard() const { return clipboardGetter ? clipboardGetter() : clipboard_; }

  /// Set by the UI each frame: the mouse hovers a widget that takes pointer input.
  bool pointerOverUI = false;
  /// Set by the UI each frame: a text field has the keyboard.
  bool keyboardCapturedByUI = false;
  /// The app points this at the system clipboard; tests leave it empty and use SetClipboard.
  std::function<std::string()> clipboardGetter;

  // ---- writing (the app's event feed and tests); applied at the next frame ----
  void SetKey(Key key, bool down);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vec2 position);
  void AddScroll(Vec2 delta);
  /// Touch id >= 0; down false lifts the finger.
  void SetTouch(int id, Vec2 position, bool down);
  void AddText(std::string_view utf8);
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }
  /// A game-controller stick in -1..1 (after the dead zone); stick 0 left, 1 right.
  void SetStick(int stick, Vec2 value);
  void SetPadButton(PadButton button, bool down);

  /// Called by the UI when it takes a mouse press so the game does not see it.
  void ClaimMouseButton(int button);

  void OnFrameBegin() override;

 private:
  struct KeyState {
    bool held = false, pressed = false, released = false;
  };
  struct Event {
    enum Kind { kKey, kMouseButton, kMouseMove, kScroll, kTouch, kText, kStick, kPad } kind;
    int code = 0;
    bool down = false;
    Vec2 value;
    std::string text;
  };

  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static size_t Index(PadButton button) { return static_cast<size_t>(button); }
  static void Change(KeyState& state, bool down);
  void Apply(const Event& event);
  void ApplyPointer(int id, Vec2 position, std::optional<bool> down);
  float KeyAxis(Key negative, Key positive) const;

  std::vector<Event> queue_;
  std::array<KeyState, static_cast<size_t>(Key::kCount)> keys_{};
  std::array<KeyState, kMouseButtons> mouse_{};
  std::array<KeyState, static_cast<size_t>(PadButton::kCount)> pads_{};
  std::array<bool, kMouseButtons> claimed_{};
  Vec2 mousePosition_, previousMouse_, mouseDelta_, scroll_;
  std::array<Vec2, 2> sticks_{};
  std::vector<Pointer> pointers_;
  std::string text_;
  std::string clipboard_;
};

}  // namespace engine
