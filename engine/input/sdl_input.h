#pragma once

#include <functional>
#include <map>

#include "engine/input/input_script.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

/// Turns SDL events into Input changes and keeps the connected game controllers (hot-plug).
/// The app hands it every event before the World's frame begins.
class SdlInputFeed {
 public:
  SdlInputFeed();
  ~SdlInputFeed();
  SdlInputFeed(const SdlInputFeed&) = delete;
  SdlInputFeed& operator=(const SdlInputFeed&) = delete;

  /// windowHeight flips SDL's y-down pixels into the engine's y-up screen space.
  void Feed(Input& input, const SDL_Event& event, int windowWidth, int windowHeight);
  /// Sees every key, mouse, wheel and text event handed on (time left 0), for recording.
  std::function<void(const InputEvent&)> record;
  /// Reads the sticks of the first connected controller; call once per frame.
  void PollControllers(Input& input);
  /// A stick deflection below this (0..1 of the full way) reads as centred.
  float deadZone = kDefaultDeadZone;
  static constexpr float kDefaultDeadZone = 0.2f;

 private:
  std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
};

}  // namespace engine
