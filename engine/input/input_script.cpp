/*
 * Turns input events into lines of text and back, and applies them to an Input. ParseInputScript
 * walks the script line by line, has ReadTime and ParseEvent fill one InputEvent per line, and
 * stops at the first line that fails. FormatInputEvent writes the same grammar, so the two must
 * change together, along with the name tables they share. ApplyInputEvent is the step that changes
 * an Input, and it also converts window positions to y-up screen positions.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/data_folder.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Indexed by the numeric value of Key, so the order must follow the enum exactly: Key::kA is 1 and
// finds "A" at index 1. An extra name fails to compile, but a swapped or forgotten one compiles
// and gives the keys after it wrong names.
constexpr std::array<std::string_view, static_cast<size_t>(Key::kCount)> kKeyNames = {
    "Unknown",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "Left",
    "Right",
    "Up",
    "Down",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Delete",
    "Tab",
    "Home",
    "End",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12"};

// The index is the button number kept in InputEvent::button, so reordering these names changes
// which button a script presses.
constexpr std::array<std::string_view, Input::kMouseButtons> kButtonNames = {"left", "right",
                                                                             "middle"};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes above 0x7f.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A number within ±bound (so never NaN or infinite).
bool ReadNumber(std::istringstream& in, float& value, float bound) {
  std::string word;
  if (!(in >> word)) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be used up, so "12px" fails although from_chars reads the 12. from_chars
  // also accepts "nan" and "inf"; the comparison with bound is false for both.
  return error == std::errc() && end == word.data() + word.size() && std::fabs(value) <= bound;
}

// Reads x, then y. When y fails, x has already been stored, so position is only meaningful on
// true.
bool ReadPosition(std::istringstream& in, Vec2& position, float bound = kInputScriptPixels) {
  return ReadNumber(in, position.x, bound) && ReadNumber(in, position.y, bound);
}

bool ReadTime(std::istringstream& in, double& time) {
  std::string word;
  if (!(in >> word)) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), time);
  // A NaN time fails the comparison with 0, so it is refused along with negative times.
  return error == std::errc() && end == word.data() + word.size() && time >= 0 &&
         time <= kLongestInputScript;
}

// One line after its time; false when it does not read.
bool ParseEvent(std::istringstream& in, InputEvent& event) {
  using Kind = InputEvent::Kind;
  std::string kind, action;
  if (!(in >> kind)) return false;
  if (kind == "text") {
    std::string rest;
    std::getline(in, rest);
    // Extracting the kind stops before the space, so rest still starts with it. Exactly one space
    // is the separator and any more belong to the text: "2 text  hi" yields " hi" with one leading
    // space.
    if (rest.empty() || rest[0] != ' ') return false;
    event.kind = Kind::kText;
    event.text = rest.substr(1);
    // Typed text holds no control characters; one would not read back as it was written.
    return !event.text.empty() && event.text.size() <= kInputScriptTextBytes &&
           std::none_of(event.text.begin(), event.text.end(), [](char c) {
             // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
             // and would count as control characters.
             return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
  }
  if (kind == "wheel") {
    event.kind = Kind::kWheel;
    return ReadPosition(in, event.wheel, kInputScriptWheelSteps);
  }
  // Text and wheel lines have no action word, so they have to be handled before this read.
  if (!(in >> action)) return false;
  if (kind == "key" && (action == "down" || action == "up")) {
    std::string name;
    event.kind = action == "down" ? Kind::kKeyDown : Kind::kKeyUp;
    // KeyFromName returns kUnknown for a name it does not find, which rejects the line.
    return in >> name && (event.key = KeyFromName(name)) != Key::kUnknown;
  }
  if (kind != "mouse") return false;
  if (action == "move") {
    event.kind = Kind::kMouseMove;
    return ReadPosition(in, event.position);
  }
  if (action != "down" && action != "up") return false;
  event.kind = action == "down" ? Kind::kMouseDown : Kind::kMouseUp;
  std::string button;
  if (!(in >> button)) return false;
  // The field defaults to 0, which is left, so it is set to -1 first; otherwise an unknown name
  // would pass as the left button. Unlike key names, button names must match in case.
  event.button = -1;
  for (size_t i = 0; i < kButtonNames.size(); ++i) {
    if (button == kButtonNames[i]) event.button = static_cast<int>(i);
  }
  return event.button >= 0 && ReadPosition(in, event.position);
}

std::string Number(float value) {
  char text[32];
  // %g keeps six significant digits, so 1234.567 is written as 1234.57 and reads back slightly
  // changed.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::string_view KeyName(Key key) {
  // A negative value becomes a huge index here, so it gets "Unknown" just as kCount and anything
  // above it does.
  size_t index = static_cast<size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

Key KeyFromName(std::string_view name) {
  // Starts after "Unknown", so that word gives kUnknown by falling through, like a name that is
  // not in the table.
  for (size_t i = 1; i < kKeyNames.size(); ++i) {
    if (SameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
  }
  return Key::kUnknown;
}

// Events are appended in script order; their times are neither sorted nor compared. After a
// failure, events from the lines before the bad one remain in the vector.
bool ParseInputScript(std::string_view script, std::vector<InputEvent>& events,
                      std::string& error) {
  std::istringstream lines{std::string(script)};
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches what a text editor
  // shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // Drops the carriage return of a CRLF line ending, which would otherwise end up in a text
    // event and make ParseEvent refuse it as a control character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream in(line);
    InputEvent event;
    double time = 0;
    bool read = ReadTime(in, time) && ParseEvent(in, event);
    std::string extra;
    // Leftover words invalidate a line, as in "1 key down A B". Text is exempt because it has
    // already taken the rest of the line.
    if (!read || (event.kind != InputEvent::Kind::kText && in >> extra)) {
      error = "line " + std::to_string(number) + " is not an input event: " + line;
      return false;
    }
    event.time = time;
    events.push_back(std::move(event));
  }
  return true;
}

bool ReadInputScriptFile(const std::filesystem::path& file, std::vector<InputEvent>& events,
                         std::string& error) {
  std::string cause;
  std::optional<std::string> text = ReadRegularFile(file, kMaxInputScriptBytes, cause);
  if (!text) {
    error = "cannot read " + file.string() + ": " + cause;
    return false;
  }
  // ParseInputScript reports only the line, so its message goes into cause and gets the file name
  // in front.
  if (!ParseInputScript(*text, events, cause)) {
    error = file.string() + ": " + cause;
    return false;
  }
  return true;
}

std::string FormatInputEvent(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  char time[32];
  // Times are rounded to milliseconds: 1.23456 is written as 1.235.
  std::snprintf(time, sizeof time, "%.3f", event.time);
  std::string line(time);
  // An index outside the table is written as "left", which keeps the lookup in bounds.
  std::string_view button = event.button >= 0 && event.button < Input::kMouseButtons
                                ? kButtonNames[static_cast<size_t>(event.button)]
                                : kButtonNames[0];
  auto at = [&] {
    line.append(" ").append(Number(event.position.x)).append(" ").append(Number(event.position.y));
  };
  switch (event.kind) {
    case Kind::kKeyDown:
      line.append(" key down ").append(KeyName(event.key));
      break;
    case Kind::kKeyUp:
      line.append(" key up ").append(KeyName(event.key));
      break;
    case Kind::kMouseMove:
      line.append(" mouse move");
      at();
      break;
    case Kind::kMouseDown:
      line.append(" mouse down ").append(button);
      at();
      break;
    case Kind::kMouseUp:
      line.append(" mouse up ").append(button);
      at();
      break;
    case Kind::kWheel:
      line.append(" wheel ")
          .append(Number(event.wheel.x))
          .append(" ")
          .append(Number(event.wheel.y));
      break;
    case Kind::kText:
      // Writes exactly the one separating space that ParseEvent strips, so leading spaces in the
      // text survive a round trip.
      line.append(" text ").append(event.text);
      break;
  }
  return line;
}

void ApplyInputEvent(Input& input, const InputEvent& event, float windowHeight) {
  using Kind = InputEvent::Kind;
  // Only the mouse cases use this. With a window height of 600, a y of 100 from the top becomes
  // 500 from the bottom.
  Vec2 screen{event.position.x, windowHeight - event.position.y};
  switch (event.kind) {
    case Kind::kKeyDown:
    case Kind::kKeyUp:
      input.SetKey(event.key, event.kind == Kind::kKeyDown);
      break;
    case Kind::kMouseMove:
      input.SetMousePosition(screen);
      break;
    case Kind::kMouseDown:
    case Kind::kMouseUp:
      // The position is set before the button, so the press or release already sees the pointer at
      // the event's place, even without a preceding move event.
      input.SetMousePosition(screen);
      input.SetMouseButton(event.button, event.kind == Kind::kMouseDown);
      break;
    case Kind::kWheel:
      input.AddScroll(event.wheel);
      break;
    case Kind::kText:
      input.AddText(event.text);
      break;
  }
}

}  // namespace engine
