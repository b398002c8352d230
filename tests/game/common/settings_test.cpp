/*
 * Settings are driven through real World objects backed by a temporary folder, so what is checked
 * is what a player would find after a restart. The persistence tests share one pattern: a first
 * World changes or saves settings and preference entries, its scope closes, and a second World on
 * the same folder reads them back through Settings::Of. The rebinding test stays within one World
 * and feeds key and mouse states to Input to see which binding really triggers an action.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <variant>
#include <sstream>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/settings.h"
#include "tests/support/temp_folder.h"

namespace vendle {
namespace {

using engine::Binding;
using engine::Key;
using testing_support::TempFolder;

// Two worlds given the same folder share one preferences file, which is how these tests imitate a
// restart.
engine::WorldSettings In(const TempFolder& folder) {
  engine::WorldSettings settings;
  settings.dataFolder = folder.path();
  settings.echoLog = false;
  return settings;
}

TEST(Settings, SurviveARestartBesideTheOtherPreferences) {
  TempFolder folder;
  // Declared outside the inner scope because the reference returned by Settings::Of belongs to the
  // first world; the copy is what remains to compare with after that world is gone.
  Settings chosen;
  {
    engine::World world(In(folder));
    world.prefs().SetString("nickname", "Ada");
    world.prefs().SetFloat("lvl3", 75.5f);
    Settings& settings = Settings::Of(world);
    settings.fullscreen = true;
    settings.vsync = false;
    settings.windowWidth = 1600;
    settings.windowHeight = 900;
    settings.ads = false;
    settings.masterVolume = 0.25f;
    settings.effectsVolume = 0.5f;
    settings.interfaceVolume = 0;
    settings.deadZone = 0.35f;
    settings.showOverlay = true;
    ASSERT_FALSE(settings.Rebind(Action::kJump, 0, Binding::OfKey(Key::kSpace)));
    ASSERT_FALSE(settings.Rebind(Action::kAim, 1, Binding::OfMouse(2)));
    // An empty Binding clears the slot and counts as accepted, so the restart must also bring back
    // a slot with nothing in it.
    ASSERT_FALSE(settings.Rebind(Action::kUse, 1, Binding{}));
    Settings::Save(world);
    chosen = settings;
  }
  engine::World world(In(folder));
  EXPECT_EQ(Settings::Of(world), chosen);
  EXPECT_EQ(world.prefs().GetString("nickname"), "Ada");
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("lvl3"), 75.5f);
  std::ifstream file(folder.path() / "prefs.json");
  std::stringstream text;
  text << file.rdbuf();
  // Slots count from 0 in code but from 1 in the stored names: Jump's slot 0 is written as
  // settings.key.jump.1. The search is on raw text, so it also depends on there being no space
  // around the colon.
  EXPECT_NE(text.str().find("\"settings.key.jump.1\":\"Space\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"nickname\":\"Ada\""), std::string::npos) << text.str();
}

TEST(Settings, ADamagedValueFallsBackToItsDefaultAndLeavesTheOthers) {
  const Settings defaults;
  struct Case {
    const char* key;
    // The held type picks the setter used below, which lets a case store text where a number
    // belongs.
    std::variant<std::string, float> stored;
    std::function<bool(const Settings&)> isDefault;
  };
  // The damage is of several kinds: numbers outside the accepted range (1.5 for a volume, -0.1 for
  // the dead zone), a wrong type ("loud"), a fraction for a flag, and a key name that does not
  // exist.
  const std::vector<Case> cases = {
      {"settings.masterVolume", 1.5f, [&](const Settings& s) { return s.masterVolume == defaults.masterVolume; }},
      {"settings.effectsVolume", std::string("loud"), [&](const Settings& s) { return s.effectsVolume == defaults.effectsVolume; }},
      {"settings.fullscreen", 0.5f, [&](const Settings& s) { return s.fullscreen == defaults.fullscreen; }},
      {"settings.windowWidth", 12.0f, [&](const Settings& s) { return s.windowWidth == defaults.windowWidth; }},
      {"settings.deadZone", -0.1f, [&](const Settings& s) { return s.deadZone == defaults.deadZone; }},
      {"settings.key.jump.1", std::string("Banana"), [&](const Settings& s) { return s.bindings == defaults.bindings; }},
      // Two actions on one key cannot be played: the whole table is the default one.
      {"settings.key.limp.1", std::string("W"), [&](const Settings& s) { return s.bindings == defaults.bindings; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TempFolder folder;
    {
      engine::World world(In(folder));
      Settings& settings = Settings::Of(world);
      settings.interfaceVolume = 0.1f;  // a neighbour that must keep its value
      // Saving comes before the damage is written. The other way round, Save would overwrite the
      // bad entry with the good value still in memory.
      Settings::Save(world);
      if (auto* text = std::get_if<std::string>(&c.stored)) {
        world.prefs().SetString(c.key, *text);
      } else {
        world.prefs().SetFloat(c.key, std::get<float>(c.stored));
      }
    }
    engine::World world(In(folder));
    EXPECT_TRUE(c.isDefault(Settings::Of(world)));
    EXPECT_FLOAT_EQ(Settings::Of(world).interfaceVolume, 0.1f);
  }
}

// A file written before an action existed: the new action takes its default keys, but not
// one the player gave to another action, and the player's other keys stay.
TEST(Settings, AnActionNewerThanTheFileLeavesThePlayersKeysAlone) {
  struct Case {
    const char* name;
    const char* useKey;   // what the file binds Use's first slot to
    Binding respawn;      // what Respawn's first slot reads as
  };
  // With F on Use, R is free and Respawn gets it by default. With R on Use, the same default would
  // clash, so Respawn's first slot stays empty instead of taking the key back.
  const std::vector<Case> cases = {
      {"R free", "F", Binding::OfKey(Key::kR)},
      {"R given to Use", "R", Binding{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      engine::World world(In(folder));
      Settings::Save(world);
      // Save has just written both Respawn slots; deleting them leaves a file that knows nothing
      // of the action. An entry stored as empty would not do, since that is a player's choice.
      world.prefs().DeleteKey("settings.key.respawn.1");
      world.prefs().DeleteKey("settings.key.respawn.2");
      world.prefs().SetString("settings.key.use.1", c.useKey);
      world.prefs().SetString("settings.key.jump.1", "Space");
    }
    engine::World world(In(folder));
    const Settings& settings = Settings::Of(world);
    EXPECT_EQ(settings.bindings[static_cast<size_t>(Action::kRespawn)][0], c.respawn);
    EXPECT_EQ(engine::BindingName(settings.bindings[static_cast<size_t>(Action::kUse)][0]), c.useKey);
    EXPECT_EQ(settings.bindings[static_cast<size_t>(Action::kJump)][0], Binding::OfKey(Key::kSpace));
  }
}

// One frame of input with only `binding` held.
bool HeldWith(engine::World& world, Action action, const Binding& binding) {
  engine::Input& input = world.Get<engine::Input>();
  // A binding is either a key or a mouse button; kUnknown and a negative button mark the half that
  // is not used.
  if (binding.key != Key::kUnknown) input.SetKey(binding.key, true);
  if (binding.mouseButton >= 0) input.SetMouseButton(binding.mouseButton, true);
  world.Tick(1.0f / 60);
  bool held = Settings::Of(world).Held(input, action);
  // Released and ticked once more, so that the next call on the same world does not still find
  // this binding down.
  if (binding.key != Key::kUnknown) input.SetKey(binding.key, false);
  if (binding.mouseButton >= 0) input.SetMouseButton(binding.mouseButton, false);
  world.Tick(1.0f / 60);
  return held;
}

TEST(Settings, ARebindMovesTheActionToTheNewKeyAndRefusesClashes) {
  struct Case {
    Action action;
    size_t slot;
    Binding binding;
    const char* refusal;  // null: taken
    Binding old;          // what the slot held
  };
  const auto key = Binding::OfKey;
  // Each case gets a fresh world with default bindings, so no case sees an earlier one: Jump is
  // refused R although the case before it moved Respawn to K. A clash within one action counts
  // too, as RightShift already sits in Sprint's other slot.
  const std::vector<Case> cases = {
      {Action::kJump, 0, key(Key::kSpace), nullptr, key(Key::kW)},
      {Action::kUse, 1, key(Key::kF), nullptr, Binding::OfMouse(1)},
      {Action::kAim, 1, Binding::OfMouse(2), nullptr, Binding{}},
      {Action::kLimp, 1, key(Key::kD), "D is already used by Walk right", key(Key::kDown)},
      {Action::kSprint, 0, key(Key::kRightShift), "RightShift is already used by Sprint",
       key(Key::kLeftShift)},
      {Action::kPause, 0, key(Key::kF11), "F11 is kept for fullscreen", key(Key::kEscape)},
      {Action::kRespawn, 0, key(Key::kK), nullptr, key(Key::kR)},
      {Action::kJump, 1, key(Key::kR), "R is already used by Respawn", key(Key::kUp)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ActionCaption(c.action)) + " on " + engine::BindingName(c.binding));
    TempFolder folder;
    engine::World world(In(folder));
    Settings& settings = Settings::Of(world);
    std::optional<std::string> refusal = settings.Rebind(c.action, c.slot, c.binding);
    if (c.refusal) {
      // The substitute text makes a wrongly accepted binding fail with a readable mismatch.
      EXPECT_EQ(refusal.value_or("taken"), c.refusal);
      EXPECT_EQ(settings.bindings, DefaultBindings()) << "a refused binding changes nothing";
      if (c.old.bound()) {
        EXPECT_TRUE(HeldWith(world, c.action, c.old));
      }
      continue;
    }
    // The message is only evaluated when the expectation fails, and then refusal holds a value; on
    // success the empty optional is not dereferenced.
    EXPECT_FALSE(refusal) << *refusal;
    EXPECT_TRUE(HeldWith(world, c.action, c.binding)) << "the new binding works";
    if (c.old.bound()) {
      EXPECT_FALSE(HeldWith(world, c.action, c.old)) << "the old one does not";
    }
  }
}

}  // namespace
}  // namespace vendle
