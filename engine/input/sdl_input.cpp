/*
 * Feeds SDL events and controller state into an Input. Feed first lets ScriptEvent translate
 * keyboard, text, mouse and wheel events to InputEvents, which take the same ApplyInputEvent path
 * as a played script and are then offered to record. Controller buttons, touches and hot-plugging
 * are handled directly and are not recorded. Sticks and the right trigger come from
 * PollControllers, which reads the handles that Feed opens and closes in controllers_.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/input.h"

namespace engine {

namespace {

// How far the right trigger is pulled before it counts as pressed.
constexpr float kTriggerPressed = 0.5f;

// The right trigger is absent here because SDL reports it as an axis; PollControllers turns it
// into a button.
std::optional<PadButton> PadButtonFrom(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::kBack;
    default: return std::nullopt;
  }
}

// The ranges rely on letters, the digits 1 to 9 and F1 to F12 being consecutive in both SDL's
// scancodes and Key: SDL_SCANCODE_C is 2 past A, giving kA + 2, which is kC. Changing the order
// inside those runs of Key breaks the arithmetic.
Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::kA) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::k1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL places 0 after 9 while Key places it before 1, so it cannot join the digit range.
    case SDL_SCANCODE_0: return Key::k0;
    case SDL_SCANCODE_LEFT: return Key::kLeft;
    case SDL_SCANCODE_RIGHT: return Key::kRight;
    case SDL_SCANCODE_UP: return Key::kUp;
    case SDL_SCANCODE_DOWN: return Key::kDown;
    case SDL_SCANCODE_SPACE: return Key::kSpace;
    // The keypad's Enter is merged with Return, so neither the Input nor a recording can tell them
    // apart.
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::kReturn;
    case SDL_SCANCODE_ESCAPE: return Key::kEscape;
    case SDL_SCANCODE_BACKSPACE: return Key::kBackspace;
    case SDL_SCANCODE_DELETE: return Key::kDelete;
    case SDL_SCANCODE_TAB: return Key::kTab;
    case SDL_SCANCODE_HOME: return Key::kHome;
    case SDL_SCANCODE_END: return Key::kEnd;
    case SDL_SCANCODE_LSHIFT: return Key::kLeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::kRightShift;
    case SDL_SCANCODE_LCTRL: return Key::kLeftControl;
    case SDL_SCANCODE_RCTRL: return Key::kRightControl;
    case SDL_SCANCODE_LALT: return Key::kLeftAlt;
    case SDL_SCANCODE_RALT: return Key::kRightAlt;
    default: return Key::kUnknown;
  }
}

// SDL numbers the middle button before the right one, so the engine's order of left, right, middle
// needs a mapping rather than a subtraction. ScriptEvent drops events that give -1.
int MouseButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

float StickAxis(SDL_GameController* controller, SDL_GameControllerAxis axis, float deadZone) {
  // SDL's axis runs from -32768 to 32767, so the far negative end comes out just beyond -1 and
  // needs the clamp below.
  float value = SDL_GameControllerGetAxis(controller, axis) / 32767.0f;
  // Applied to each axis separately, and values outside the zone are not rescaled: with 0.2, a raw
  // 6000 (about 0.18) reads as 0, while 7000 reads as about 0.21.
  if (std::fabs(value) < deadZone) return 0;
  return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

SdlInputFeed::SdlInputFeed() = default;

SdlInputFeed::~SdlInputFeed() {
  // The feed owns the handles in the map. Copying is deleted in the header, since two copies would
  // close the same handles.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

namespace {

// The script form of a key, text, mouse or wheel event; false for other events.
bool ScriptEvent(const SDL_Event& event, InputEvent& out) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = event.type == SDL_KEYDOWN ? Kind::kKeyDown : Kind::kKeyUp;
      out.key = KeyFromScancode(event.key.keysym.scancode);
      // SDL repeats key-down events while a key is held; only the first passes. A rejected event
      // then matches no case in Feed's switch and has no effect.
      return !event.key.repeat && out.key != Key::kUnknown;
    case SDL_TEXTINPUT:
      out.kind = Kind::kText;
      out.text = event.text.text;
      return true;
    case SDL_MOUSEMOTION:
      out.kind = Kind::kMouseMove;
      out.position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      // SDL can also synthesize mouse events from touches. They are dropped because the same
      // finger already arrives as a finger event and would count twice.
      return event.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::kMouseDown : Kind::kMouseUp;
      out.button = MouseButton(event.button.button);
      out.position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      // Fingers arrive as touches.
      return event.button.which != SDL_TOUCH_MOUSEID && out.button >= 0;
    case SDL_MOUSEWHEEL:
      out.kind = Kind::kWheel;
      // The precise values keep the fractions of a step that smooth-scrolling devices send.
      out.wheel = {event.wheel.preciseX, event.wheel.preciseY};
      return true;
    default:
      return false;
  }
}

}  // namespace

void SdlInputFeed::Feed(Input& input, const SDL_Event& event, int windowWidth, int windowHeight) {
  auto flip = [windowHeight](float x, float y) {
    return Vec2{x, static_cast<float>(windowHeight) - y};
  };
  // The event keeps window pixels from the top-left, as scripts do; the flip happens inside
  // ApplyInputEvent. Its time stays 0, so a recorder has to set it.
  if (InputEvent scripted; ScriptEvent(event, scripted)) {
    ApplyInputEvent(input, scripted, static_cast<float>(windowHeight));
    // Unset by default, and calling an empty std::function throws, hence the test.
    if (record) record(scripted);
    return;
  }
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      // Events from any controller end up in the same pad state, whereas PollControllers reads
      // only one controller.
      if (std::optional<PadButton> button = PadButtonFrom(event.cbutton.button)) {
        input.SetPadButton(*button, down);
      }
      // A controller's Start button opens and closes menus, as Escape does.
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) input.SetKey(Key::kEscape, down);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger ids are 64-bit and arbitrary; fold them into the non-negative int range.
      int id = static_cast<int>(static_cast<uint64_t>(event.tfinger.fingerId) & 0x3fffffff);
      // SDL gives finger positions as fractions of the window: in a window 800 high, a y of 0.25
      // is 200 from the top and 600 after the flip.
      Vec2 at = flip(event.tfinger.x * windowWidth, event.tfinger.y * windowHeight);
      input.SetTouch(id, at, event.type != SDL_FINGERUP);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index, but for a removed one it is an instance id.
      // The map is therefore keyed by the instance id asked from the opened joystick.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.count(instance)) {
          // SDL counts the opens of a controller, so this only gives back the second open and the
          // stored handle stays valid.
          SDL_GameControllerClose(controller);
        } else {
          controllers_[instance] = controller;
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // Centres the sticks and releases every pad button, the polled trigger included. Once the
        // map is empty, PollControllers returns early, so the last polled values would otherwise
        // stay in force.
        input.SetStick(0, {});
        input.SetStick(1, {});
        for (int b = 0; b < static_cast<int>(PadButton::kCount); ++b) {
          input.SetPadButton(static_cast<PadButton>(b), false);
        }
      }
      break;
    default:
      break;
  }
}

void SdlInputFeed::PollControllers(Input& input) {
  if (controllers_.empty()) return;
  // The map is ordered by instance id, so the connected controller with the lowest id is the one
  // read.
  SDL_GameController* controller = controllers_.begin()->second;
  // SDL's stick y grows downwards; the engine's axes grow upwards.
  input.SetStick(0, {StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTX, deadZone),
                     -StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTY, deadZone)});
  input.SetStick(1, {StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX, deadZone),
                     -StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY, deadZone)});
  float trigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f;
  // Set on every poll from the current level: a raw 16384 is just over half and counts as pressed,
  // 16383 does not.
  input.SetPadButton(PadButton::kRightTrigger, trigger > kTriggerPressed);
}

}  // namespace engine
