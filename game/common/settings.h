#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/binding.h"

namespace engine {
class Input;
class Prefs;
class World;
}  // namespace engine

namespace vendle {

/// Everything a player can bind a key or mouse button to.
enum class Action {
  kWalkLeft,
  kWalkRight,
  kSprint,
  kJump,
  kLimp,
  kAim,
  kUse,
  kPause,
  kCameraZoom,
  kRespawn,
  kCount
};
inline constexpr size_t kActionCount = static_cast<size_t>(Action::kCount);
/// Each action takes two bindings, either of which works.
inline constexpr size_t kBindingSlots = 2;
using BindingTable = std::array<std::array<engine::Binding, kBindingSlots>, kActionCount>;

/// "Walk left", "Sprint", "Camera zoom", ...
std::string_view ActionCaption(Action action);
BindingTable DefaultBindings();

/// The player's choices, kept in the preferences file under "settings.*" beside the game's
/// other keys. A value that is missing, of the wrong type or out of range reads as its default.
struct Settings {
  bool fullscreen = false;
  bool vsync = true;
  /// The windowed size, remembered when the window is resized.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool ads = true;
  float masterVolume = 0.8f;
  float effectsVolume = 1;
  float interfaceVolume = 0.7f;
  float deadZone = 0.2f;
  bool showOverlay = false;
  BindingTable bindings = DefaultBindings();

  static constexpr int kSmallestWindow = 320;
  static constexpr int kLargestWindow = 16384;
  static constexpr float kLargestDeadZone = 0.9f;

  bool operator==(const Settings&) const = default;

  /// The World's settings, read from its preferences on first use.
  static Settings& Of(engine::World& world);
  /// Writes the World's settings to its preferences (only the keys whose value changed).
  static void Save(engine::World& world);

  /// Any binding of the action is held, or went down this frame.
  bool Held(const engine::Input& input, Action action) const;
  bool Pressed(const engine::Input& input, Action action) const;
  /// Binds slot `slot` of `action` to `binding`. A binding another slot holds, or one of the
  /// keys the game keeps for itself, is refused: the refusal says why and nothing changes.
  std::optional<std::string> Rebind(Action action, size_t slot, const engine::Binding& binding);
};

Settings ReadSettings(const engine::Prefs& prefs);
void WriteSettings(engine::Prefs& prefs, const Settings& settings);

/// The action's bindings as the player reads them ("W or Up"), "unbound" when it has none.
std::string BoundKeys(const Settings& settings, Action action);
/// One line per action with its bindings, for the pause menu's key help.
std::string ControlsText(const Settings& settings);

}  // namespace vendle
