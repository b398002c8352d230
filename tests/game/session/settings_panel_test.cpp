/*
 * Plays a title screen through simulated mouse, keyboard and controller input, and compares what
 * the widgets show with the settings in effect and with those read back from the preferences. The
 * fixture's input helpers set a state, tick the world, clear the state and tick again, so the
 * world runs once with the input held and once with it released. Each test opens the panel through
 * its button and ticks once more before using widgets, because clicks are aimed at laid-out
 * rectangles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "game/common/settings.h"
#include "game/session/settings_menu.h"
#include "tests/game/session/front_door.h"

namespace {

using engine::Key;
using testing_support::GamePeer;
using vendle::Action;
using vendle::Settings;

// The title screen's settings, driven through the engine's input as a player drives them.
struct TitleSettings {
  // Members initialise in declaration order: world is taken from peer, and input from world, so
  // these three lines can't be reordered.
  GamePeer peer{"Title", "Ada"};
  engine::World& world = *peer.world;
  engine::Input& input = world.Get<engine::Input>();

  void Frame() {
    engine::World::Scope scope(world);
    world.Tick(1.0f / 60);
  }
  // Aims at the centre of the widget's screen rectangle, so the widget must already have been laid
  // out by an earlier frame.
  void Click(const engine::Widget& widget) {
    engine::Vec2 at = widget.rectTransform()->screenRect().center();
    input.SetMousePosition(at);
    input.SetMouseButton(0, true);
    Frame();
    input.SetMouseButton(0, false);
    Frame();
  }
  void Press(Key key) {
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    Frame();
  }
  // The lookup is dereferenced unchecked, so the peer's world must hold a settings menu.
  vendle::SettingsMenu& menu() { return *peer.Find<vendle::SettingsMenu>(); }
  // Indexed by action and then slot, the same pair Bound uses, so a button and the binding it
  // stands for share one position.
  engine::Button& BindingButton(Action action, size_t slot) {
    return *menu().bindingButtons[static_cast<size_t>(action)][slot];
  }
  std::string Caption(Action action, size_t slot) {
    return engine::ui::CaptionOf(BindingButton(action, slot).gameObject())->text;
  }
  engine::Binding Bound(Action action, size_t slot) {
    return Settings::Of(world).bindings[static_cast<size_t>(action)][slot];
  }
  std::string status() { return menu().status->text; }
};

TEST(SettingsPanel, RebindsByTheNextKeyRefusesAClashAndEscapeKeepsTheOldKey) {
  TitleSettings title;
  title.Frame();
  title.Click(*title.world.Find("Open Settings")->GetComponent<engine::Button>());
  title.Frame();  // laid out
  ASSERT_TRUE(title.menu().gameObject().activeSelf());

  title.Click(title.BindingButton(Action::kJump, 0));
  EXPECT_EQ(title.Caption(Action::kJump, 0), "Press a key");
  // The click only started the listening; this key completes it, and binding, caption and status
  // line must all agree.
  title.Press(Key::kSpace);
  EXPECT_EQ(title.Bound(Action::kJump, 0), engine::Binding::OfKey(Key::kSpace));
  EXPECT_EQ(title.Caption(Action::kJump, 0), "Space");
  EXPECT_EQ(title.status(), "Jump: Space");

  // Started with Enter from the keyboard: the Enter is not the new key.
  title.world.Get<engine::UISystem>().SetFocus(&title.BindingButton(Action::kJump, 1));
  // Enter activates the focused button here. Were the same press captured as well, the slot would
  // hold Enter instead of the K that follows.
  title.Press(Key::kReturn);
  title.Press(Key::kK);
  EXPECT_EQ(title.Bound(Action::kJump, 1), engine::Binding::OfKey(Key::kK));

  // D belongs to another action, so the slot must keep Down and the caption must go back from the
  // prompt to the old key.
  title.Click(title.BindingButton(Action::kLimp, 1));
  title.Press(Key::kD);
  EXPECT_EQ(title.status(), "D is already used by Walk right");
  EXPECT_EQ(title.Bound(Action::kLimp, 1), engine::Binding::OfKey(Key::kDown));
  EXPECT_EQ(title.Caption(Action::kLimp, 1), "Down");

  // Escape works in two stages: while a button listens it only cancels, leaving E bound; with
  // nothing listening, the next one closes the panel.
  title.Click(title.BindingButton(Action::kUse, 0));
  title.Press(Key::kEscape);
  EXPECT_EQ(title.Bound(Action::kUse, 0), engine::Binding::OfKey(Key::kE));
  EXPECT_TRUE(title.menu().gameObject().activeSelf()) << "the Escape only ended the listening";
  title.Press(Key::kEscape);
  EXPECT_FALSE(title.menu().gameObject().activeSelf());

  // What the panel did is in the preferences file.
  EXPECT_EQ(vendle::ReadSettings(title.world.prefs()).bindings[static_cast<size_t>(Action::kJump)][0],
            engine::Binding::OfKey(Key::kSpace));
}

TEST(SettingsPanel, AVolumeSliderTakesEffectAndIsSavedAtOnce) {
  TitleSettings title;
  title.Frame();
  title.Click(*title.world.Find("Open Settings")->GetComponent<engine::Button>());
  title.Frame();  // laid out
  engine::Slider& master = *title.menu().masterVolume;
  engine::Rect box = master.rectTransform()->screenRect();
  // One unit inside the left edge and at mid-height, the point still hits the slider but lies at
  // the low end, where the value becomes 0.
  title.input.SetMousePosition({box.x + 1, box.center().y});
  title.input.SetMouseButton(0, true);
  title.Frame();
  title.input.SetMouseButton(0, false);
  title.Frame();
  EXPECT_FLOAT_EQ(Settings::Of(title.world).masterVolume, 0);
  EXPECT_FLOAT_EQ(vendle::ReadSettings(title.world.prefs()).masterVolume, 0);
}

// Left and Right from the keys or a controller move the focused slider; the setting is in
// effect and in the preferences file the same frame.
TEST(SettingsPanel, KeysAndAControllerMoveAFocusedSliderAndTheValueIsSavedAtOnce) {
  TitleSettings title;
  title.Frame();
  title.Click(*title.world.Find("Open Settings")->GetComponent<engine::Button>());
  title.Frame();  // laid out
  // The slider and the setting are pointers to members, so one loop can apply any row to the live
  // menu and settings with the .* operator.
  struct Case {
    const char* name;
    engine::Ref<engine::Slider> vendle::SettingsMenu::*slider;
    float Settings::*value;
    std::function<void()> act;
    float change;  // of the value, a twentieth of the slider's range a step
  };
  // Releasing the button in its own frame makes two calls count as two presses: 2 x 0.05 gives the
  // 0.1 expected of the interface row.
  auto pad = [&](engine::PadButton button) {
    title.input.SetPadButton(button, true);
    title.Frame();
    title.input.SetPadButton(button, false);
    title.Frame();
  };
  // The stick is centred again after a single frame, so one push is worth one step.
  auto stick = [&](float x) {
    title.input.SetStick(0, {x, 0});
    title.Frame();
    title.input.SetStick(0, {});
    title.Frame();
  };
  using vendle::SettingsMenu;
  // The dead zone's slider ends at kLargestDeadZone, so a twentieth of its range is 0.05 times
  // that limit, not the plain 0.05 of the volumes.
  const float deadZoneStep = 0.05f * Settings::kLargestDeadZone;
  // The last two rows share one setting and run in order: the step right is still in place when
  // the step left reads its starting value.
  const std::vector<Case> cases = {
      {"master, Right", &SettingsMenu::masterVolume, &Settings::masterVolume,
       [&] { title.Press(Key::kRight); }, 0.05f},
      {"effects, Left", &SettingsMenu::effectsVolume, &Settings::effectsVolume,
       [&] { title.Press(Key::kLeft); }, -0.05f},
      {"interface, D-pad left twice", &SettingsMenu::interfaceVolume, &Settings::interfaceVolume,
       [&] { pad(engine::PadButton::kDpadLeft); pad(engine::PadButton::kDpadLeft); }, -0.1f},
      {"dead zone, D-pad right", &SettingsMenu::deadZone, &Settings::deadZone,
       [&] { pad(engine::PadButton::kDpadRight); }, deadZoneStep},
      {"dead zone, stick left", &SettingsMenu::deadZone, &Settings::deadZone, [&] { stick(-1); },
       -deadZoneStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Slider& slider = *(title.menu().*c.slider);
    // Focus is given directly because a click on the slider would itself move the value.
    title.world.Get<engine::UISystem>().SetFocus(&slider);
    const float before = Settings::Of(title.world).*c.value;
    c.act();
    // Compared with a tolerance, since sums of steps such as 0.05 aren't exact in floating point.
    EXPECT_NEAR(Settings::Of(title.world).*c.value, before + c.change, 1e-5f);
    EXPECT_NEAR(vendle::ReadSettings(title.world.prefs()).*c.value, before + c.change, 1e-5f);
    EXPECT_EQ(title.world.Get<engine::UISystem>().focused(), &slider) << "the focus stays";
  }
  EXPECT_TRUE(title.menu().gameObject().activeSelf());
}

}  // namespace
