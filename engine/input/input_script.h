#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

class Input;

/// A key's name in scripts ("A", "7", "Left", "Return", "Escape", "LeftShift", "F5", ...).
std::string_view KeyName(Key key);
/// The key of a name (as KeyName writes it, any letter case); kUnknown when none.
Key KeyFromName(std::string_view name);

/// One input event of a script, at `time` seconds since the game started (unscaled, so a
/// paused game keeps playing its script). Positions are window pixels from the top-left.
struct InputEvent {
  enum class Kind { kKeyDown, kKeyUp, kMouseMove, kMouseDown, kMouseUp, kWheel, kText };
  double time = 0;
  Kind kind = Kind::kKeyDown;
  Key key = Key::kUnknown;
  int button = 0;  // 0 left, 1 right, 2 middle
  Vec2 position;   // mouse events
  Vec2 wheel;      // wheel steps (y > 0 away from the user)
  std::string text;
};

/// What a script may hold: a file of at most kMaxInputScriptBytes; times from 0 to
/// kLongestInputScript seconds (over eleven days); window positions within
/// kInputScriptPixels of the window's corner on each axis; wheel steps within
/// kInputScriptWheelSteps; typed text of at most kInputScriptTextBytes a line, without control
/// characters.
inline constexpr size_t kMaxInputScriptBytes = size_t{4} << 20;
inline constexpr double kLongestInputScript = 1e6;
inline constexpr float kInputScriptPixels = 100000;
inline constexpr float kInputScriptWheelSteps = 1000;
inline constexpr size_t kInputScriptTextBytes = 1024;

/// Reads a script: one event a line, "#" starts a comment line.
///   TIME key down|up NAME
///   TIME mouse move X Y
///   TIME mouse down|up left|right|middle X Y
///   TIME wheel DX DY
///   TIME text TYPED TEXT (the rest of the line)
/// False with `error` naming the line on the first line that does not read or holds a value
/// beyond the limits above.
bool ParseInputScript(std::string_view script, std::vector<InputEvent>& events, std::string& error);
/// Reads the script of a regular file of at most kMaxInputScriptBytes (never waiting on a pipe
/// or reading a device); false with `error` naming the file and what is wrong.
bool ReadInputScriptFile(const std::filesystem::path& file, std::vector<InputEvent>& events,
                         std::string& error);
/// The line of one event (without a line break).
std::string FormatInputEvent(const InputEvent& event);
/// Hands the event to the World's input; windowHeight flips window pixels to screen pixels.
void ApplyInputEvent(Input& input, const InputEvent& event, float windowHeight);

}  // namespace engine
