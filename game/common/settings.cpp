/*
 * Holds the player's settings for each World, moves them to and from the preferences, and answers
 * which actions are held or pressed. The first call to Of reads the preferences; later calls
 * return the same object, so changes made through it are seen at once but reach the preferences
 * only through Save. Reading replaces missing or unusable values one by one with defaults, then
 * settles conflicts between key bindings. Rebind guards the same rule while the game runs: a key
 * serves one slot only. The two text builders at the end describe the current bindings to the
 * player.
 */
#include "game/common/settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace vendle {

namespace {

using engine::Binding;
using engine::Key;

// Both this list and kKeyNames are indexed by the Action value, so their order must follow that
// enum. The captions may be reworded freely, but a changed entry in kKeyNames would no longer find
// the bindings players have already stored.
constexpr std::array<std::string_view, kActionCount> kCaptions = {
    "Walk left", "Walk right", "Sprint", "Jump", "Limp", "Aim", "Use", "Pause", "Camera zoom", "Respawn"};
// The part of each action's preferences key after "settings.key.".
constexpr std::array<std::string_view, kActionCount> kKeyNames = {
    "walkLeft", "walkRight", "sprint", "jump", "limp", "aim", "use", "pause", "cameraZoom", "respawn"};

// Keys the game answers itself, whatever the bindings.
struct KeptKey {
  Key key;
  // Ends the refusal that Rebind returns, after "is kept for ", so it must read as the rest of
  // that sentence.
  const char* purpose;
};
constexpr std::array<KeptKey, 4> kKeptKeys = {{{Key::kF3, "the network overlay"},
                                               {Key::kF11, "fullscreen"},
                                               {Key::kF12, "screenshots"},
                                               {Key::kTab, "moving between buttons"}}};

// One flag for every binding slot.
using SlotFlags = std::array<std::array<bool, kBindingSlots>, kActionCount>;

struct SettingsStatics {
  // Empty until Settings::Of is first called for this World.
  std::optional<Settings> settings;
};

// Slots count from 1 in the preferences: the first slot of the jump action is
// "settings.key.jump.1".
std::string BindingKey(size_t action, size_t slot) {
  return "settings.key." + std::string(kKeyNames[action]) + "." + std::to_string(slot + 1);
}

// A number setting within [low, high], else the fallback.
float ReadNumber(const engine::Prefs& prefs, const std::string& key, float low, float high,
                 float fallback) {
  if (!prefs.HasKey(key)) return fallback;
  // NAN as the default fails the finite test below, so it too ends in the caller's fallback. A
  // value out of range is replaced, not clamped: a stored volume of 1.5 gives the default volume,
  // not 1.
  float value = prefs.GetFloat(key, NAN);
  return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

bool ReadSwitch(const engine::Prefs& prefs, const std::string& key, bool fallback) {
  // A stored 0.5 passes the range test but is neither off nor on, so it ends in the fallback
  // below.
  float value = ReadNumber(prefs, key, 0, 1, fallback ? 1 : 0);
  if (value == 0) return false;
  if (value == 1) return true;
  return fallback;
}

// Tells whether two bound slots hold the same binding, including two slots of one action. Empty
// slots are skipped, as many of them may be empty at once.
bool Clashes(const BindingTable& table) {
  // One running number covers the whole table: with two slots per action, 7 is action 3, slot 1.
  // Starting b after a compares each pair once.
  for (size_t a = 0; a < kActionCount * kBindingSlots; ++a) {
    const Binding& first = table[a / kBindingSlots][a % kBindingSlots];
    if (!first.bound()) continue;
    for (size_t b = a + 1; b < kActionCount * kBindingSlots; ++b) {
      if (table[b / kBindingSlots][b % kBindingSlots] == first) return true;
    }
  }
  return false;
}

// An action new since the file was written comes with its default keys; one the player has
// already given to another action stays with that action, and the new one goes without.
void YieldDefaultsToStored(BindingTable& table, const SlotFlags& stored) {
  for (size_t action = 0; action < kActionCount; ++action) {
    for (size_t slot = 0; slot < kBindingSlots; ++slot) {
      Binding& binding = table[action][slot];
      // Only defaults give way; a slot read from the preferences is never changed here. If the
      // player stored P for jump and nothing is stored for the second pause slot, that slot's
      // default P is emptied.
      if (stored[action][slot] || !binding.bound()) continue;
      for (size_t other = 0; other < kActionCount * kBindingSlots; ++other) {
        size_t otherAction = other / kBindingSlots, otherSlot = other % kBindingSlots;
        if (stored[otherAction][otherSlot] && table[otherAction][otherSlot] == binding) {
          binding = Binding{};
          break;
        }
      }
    }
  }
}

void WriteNumber(engine::Prefs& prefs, const std::string& key, float value) {
  // Writes only when the key is missing or its value differs. NAN equals no number, so a read that
  // falls back to it leads to a write.
  if (!prefs.HasKey(key) || prefs.GetFloat(key, NAN) != value) prefs.SetFloat(key, value);
}

void WriteText(engine::Prefs& prefs, const std::string& key, const std::string& value) {
  // The default given here is the value with one more character, so it can never equal the value
  // and pass for text already stored.
  if (!prefs.HasKey(key) || prefs.GetString(key, value + "?") != value) prefs.SetString(key, value);
}

}  // namespace

std::string_view ActionCaption(Action action) {
  return kCaptions[static_cast<size_t>(action)];
}

BindingTable DefaultBindings() {
  // No key appears twice in this table, and none is a kept key. A new default must hold to both,
  // since two equal bindings count as a clash.
  auto key = Binding::OfKey;
  BindingTable table;
  table[static_cast<size_t>(Action::kWalkLeft)] = {key(Key::kA), key(Key::kLeft)};
  table[static_cast<size_t>(Action::kWalkRight)] = {key(Key::kD), key(Key::kRight)};
  table[static_cast<size_t>(Action::kSprint)] = {key(Key::kLeftShift), key(Key::kRightShift)};
  table[static_cast<size_t>(Action::kJump)] = {key(Key::kW), key(Key::kUp)};
  table[static_cast<size_t>(Action::kLimp)] = {key(Key::kS), key(Key::kDown)};
  table[static_cast<size_t>(Action::kAim)] = {Binding::OfMouse(0), Binding{}};
  table[static_cast<size_t>(Action::kUse)] = {key(Key::kE), Binding::OfMouse(1)};
  table[static_cast<size_t>(Action::kPause)] = {key(Key::kEscape), key(Key::kP)};
  table[static_cast<size_t>(Action::kCameraZoom)] = {key(Key::kC), Binding{}};
  table[static_cast<size_t>(Action::kRespawn)] = {key(Key::kR), Binding{}};
  return table;
}

Settings& Settings::Of(engine::World& world) {
  std::optional<Settings>& settings = engine::PerWorld<SettingsStatics>::Get(world).settings;
  // Runs once per World; later edits to the preferences are not picked up by this object.
  if (!settings) settings = ReadSettings(world.prefs());
  return *settings;
}

void Settings::Save(engine::World& world) {
  WriteSettings(world.prefs(), Of(world));
}

bool Settings::Held(const engine::Input& input, Action action) const {
  const auto& slots = bindings[static_cast<size_t>(action)];
  return std::any_of(slots.begin(), slots.end(),
                     [&](const Binding& binding) { return engine::BindingHeld(input, binding); });
}

bool Settings::Pressed(const engine::Input& input, Action action) const {
  const auto& slots = bindings[static_cast<size_t>(action)];
  return std::any_of(slots.begin(), slots.end(),
                     [&](const Binding& binding) { return engine::BindingPressed(input, binding); });
}

// Returns the reason for a refusal, or nothing when the binding was taken. A refusal leaves the
// table as it was, and a success changes it in memory only, until Save. `slot` must be below
// kBindingSlots.
std::optional<std::string> Settings::Rebind(Action action, size_t slot, const Binding& binding) {
  const std::string name = engine::BindingName(binding);
  for (const KeptKey& kept : kKeptKeys) {
    if (binding == Binding::OfKey(kept.key)) return name + " is kept for " + kept.purpose;
  }
  for (size_t other = 0; other < kActionCount; ++other) {
    for (size_t otherSlot = 0; otherSlot < kBindingSlots; ++otherSlot) {
      // The slot being changed is left out, so giving it the key it already has succeeds. The
      // action's other slot is still checked: putting A in the second walk-left slot while the
      // first holds A is refused.
      if (other == static_cast<size_t>(action) && otherSlot == slot) continue;
      // An unbound binding skips this test, which lets a slot be cleared even when others are
      // empty.
      if (binding.bound() && bindings[other][otherSlot] == binding) {
        return name + " is already used by " + std::string(kCaptions[other]);
      }
    }
  }
  bindings[static_cast<size_t>(action)][slot] = binding;
  return std::nullopt;
}

Settings ReadSettings(const engine::Prefs& prefs) {
  Settings settings;
  const Settings defaults;
  settings.fullscreen = ReadSwitch(prefs, "settings.fullscreen", defaults.fullscreen);
  settings.vsync = ReadSwitch(prefs, "settings.vsync", defaults.vsync);
  // Window sizes are stored as floats, so the cast cuts off any fraction.
  settings.windowWidth = static_cast<int>(ReadNumber(prefs, "settings.windowWidth", Settings::kSmallestWindow,
                                                     Settings::kLargestWindow, defaults.windowWidth));
  settings.windowHeight = static_cast<int>(ReadNumber(prefs, "settings.windowHeight", Settings::kSmallestWindow,
                                                      Settings::kLargestWindow, defaults.windowHeight));
  settings.ads = ReadSwitch(prefs, "settings.ads", defaults.ads);
  settings.masterVolume = ReadNumber(prefs, "settings.masterVolume", 0, 1, defaults.masterVolume);
  settings.effectsVolume = ReadNumber(prefs, "settings.effectsVolume", 0, 1, defaults.effectsVolume);
  settings.interfaceVolume =
      ReadNumber(prefs, "settings.interfaceVolume", 0, 1, defaults.interfaceVolume);
  settings.deadZone =
      ReadNumber(prefs, "settings.deadZone", 0, Settings::kLargestDeadZone, defaults.deadZone);
  settings.showOverlay = ReadSwitch(prefs, "settings.showOverlay", defaults.showOverlay);
  // Marks the slots whose binding came from the preferences. A name that cannot be turned into a
  // binding leaves its slot unmarked, so the default there can still give way to a stored key.
  SlotFlags stored{};
  for (size_t action = 0; action < kActionCount; ++action) {
    for (size_t slot = 0; slot < kBindingSlots; ++slot) {
      std::string key = BindingKey(action, slot);
      if (!prefs.HasKey(key)) continue;
      if (std::optional<Binding> binding = engine::BindingFromName(prefs.GetString(key, "?"))) {
        settings.bindings[action][slot] = *binding;
        stored[action][slot] = true;
      }
    }
  }
  // Must come before the clash test. Otherwise a single new default that meets a stored key would
  // count as a clash and cost the player all stored bindings.
  YieldDefaultsToStored(settings.bindings, stored);
  // A table in which two actions share a key cannot be played: the defaults stand in for it.
  if (Clashes(settings.bindings)) settings.bindings = defaults.bindings;
  return settings;
}

void WriteSettings(engine::Prefs& prefs, const Settings& settings) {
  WriteNumber(prefs, "settings.fullscreen", settings.fullscreen ? 1 : 0);
  WriteNumber(prefs, "settings.vsync", settings.vsync ? 1 : 0);
  WriteNumber(prefs, "settings.windowWidth", static_cast<float>(settings.windowWidth));
  WriteNumber(prefs, "settings.windowHeight", static_cast<float>(settings.windowHeight));
  WriteNumber(prefs, "settings.ads", settings.ads ? 1 : 0);
  WriteNumber(prefs, "settings.masterVolume", settings.masterVolume);
  WriteNumber(prefs, "settings.effectsVolume", settings.effectsVolume);
  WriteNumber(prefs, "settings.interfaceVolume", settings.interfaceVolume);
  WriteNumber(prefs, "settings.deadZone", settings.deadZone);
  WriteNumber(prefs, "settings.showOverlay", settings.showOverlay ? 1 : 0);
  for (size_t action = 0; action < kActionCount; ++action) {
    for (size_t slot = 0; slot < kBindingSlots; ++slot) {
      // Empty slots are written as well, so that their key exists: on reading, a missing key
      // leaves the default binding in place.
      WriteText(prefs, BindingKey(action, slot), engine::BindingName(settings.bindings[action][slot]));
    }
  }
}

// Two bound slots are joined with " or ", a single one stands alone, and an action with none gives
// "unbound", so the caller always has a word to show.
std::string BoundKeys(const Settings& settings, Action action) {
  std::string text;
  for (const Binding& binding : settings.bindings[static_cast<size_t>(action)]) {
    if (!binding.bound()) continue;
    if (!text.empty()) text += " or ";
    text += engine::BindingName(binding);
  }
  return text.empty() ? std::string("unbound") : text;
}

std::string ControlsText(const Settings& settings) {
  auto keys = [&](Action action) { return BoundKeys(settings, action); };
  // The keyboard and mouse parts follow the current bindings, but the controller parts are fixed
  // text. A change to the controller's buttons has to be repeated here by hand.
  return "Walk: " + keys(Action::kWalkLeft) + " / " + keys(Action::kWalkRight) +
         " or left stick (" + keys(Action::kSprint) + " runs)   Jump: " + keys(Action::kJump) +
         " or (A)   Limp: " + keys(Action::kLimp) + ", (B) or (LB)   Aim: hold " +
         keys(Action::kAim) + " or right stick   Use: " + keys(Action::kUse) +
         ", (RT) or (RB)   Zoom out: " + keys(Action::kCameraZoom) + "   Menu: " +
         keys(Action::kPause) + " or (Start)   Respawn: " + keys(Action::kRespawn) + " or (Y)";
}

}  // namespace vendle
