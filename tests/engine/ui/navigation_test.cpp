/*
 * Drives the UI with keys, a controller and touches in a headless world and checks which widget
 * holds the focus, what gets pressed and what is left to the game. Input is set on the shared
 * Input object and takes effect when Frame ticks the world, so the helpers pair each press with a
 * release, a frame apart. Focus is then read from the UISystem, and presses from counters that the
 * button callbacks raise. Layouts are given as anchor, position and size, on a canvas of 1280 x
 * 720 units.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Turns on keyboard navigation for the fixture's canvas. Without it the keys move the focus only
// inside an open modal dialog, as PlayOverlay below shows.
struct Navigation : UIFixture {
  Navigation() { canvas.GetComponent<Canvas>()->keyboardNavigation = true; }
  // Takes two frames, one with the key down and one with it up, so that the next Press of the same
  // key counts as a new press. Shift goes down before the key, to be held already in the frame
  // that sees it.
  void Press(Key key, bool shift = false) {
    if (shift) input.SetKey(Key::kLeftShift, true);
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    input.SetKey(Key::kLeftShift, false);
    Frame();
  }
  // Positions count from the middle of the canvas, y upwards. The callback keeps the pointer, so
  // the counter must live as long as the button can be pressed.
  Button& At(const char* name, Vec2 position, int* clicks) {
    Button& button = ui::CreateButton(root(), name, name, {{0.5f, 0.5f}, position, {200, 50}});
    button.onClick.Add([clicks] { ++*clicks; });
    return button;
  }
};

TEST(KeyboardNavigation, TabAndArrowsWalkTheButtonsInReadingOrderAndEnterPresses) {
  Navigation ui;
  int top = 0, left = 0, right = 0;
  // Made out of reading order on purpose.
  Button& b = ui.At("Right", {150, 0}, &right);
  Button& a = ui.At("Left", {-150, 0}, &left);
  Button& t = ui.At("Top", {0, 120}, &top);
  ui.Frame();
  struct Step {
    Key key;
    bool shift;
    Widget* focused;
  };
  // Each row gives the key and the focus expected after it, starting from no focus. Down goes from
  // Left to Right although both are on one row: arrows follow the reading order, not the
  // direction. Tab on the last button wraps to Top, and Shift+Tab there wraps back to Right.
  for (Step s :
       {Step{Key::kTab, false, &t}, Step{Key::kTab, false, &a}, Step{Key::kDown, false, &b},
        Step{Key::kTab, false, &t}, Step{Key::kTab, true, &b}, Step{Key::kUp, false, &a}}) {
    ui.Press(s.key, s.shift);
    EXPECT_EQ(ui.ui.focused(), s.focused) << s.focused->gameObject().name;
  }
  ui.Press(Key::kReturn);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(top + right, 0);
  EXPECT_FALSE(ui.input.keyboardCapturedByUI);  // a focused button leaves the keys to the game
}

TEST(KeyboardNavigation, ADialogKeepsTheFocusAndOtherCanvasesAreSkipped) {
  Navigation ui;
  int clicks = 0;
  ui.At("Behind", {0, 200}, &clicks);
  Panel& dialog =
      ui::CreatePanel(ui.root(), "Dialog", {{0.5f, 0.5f}, {}, {600, 300}}, Color::Black());
  dialog.modal = true;
  Button& inside =
      ui::CreateButton(dialog.transform(), "Inside", "Inside", {{0.5f, 0.5f}, {}, {200, 50}});
  // This canvas does not get keyboardNavigation, so its button stays out of the Tab order.
  GameObject& touch = ui::CreateCanvas(ui.world, "Touch", 5);
  ui::CreateButton(touch.transform(), "Touch Button", "T", {{0, 0}, {10, 10}, {50, 50}});
  ui.Frame();
  // Inside is the one candidate left, so every Tab comes back to it.
  for (int i = 0; i < 3; ++i) {
    ui.Press(Key::kTab);
    EXPECT_EQ(ui.ui.focused(), &inside);
  }
}

TEST(KeyboardNavigation, ATextFieldKeepsItsArrowsAndTabLeavesIt) {
  Navigation ui;
  InputField& field =
      ui::CreateInputField(ui.root(), "Field", "", {{0.5f, 0.5f}, {0, 100}, {300, 50}});
  int clicks = 0;
  Button& below = ui.At("Below", {0, 0}, &clicks);
  ui.Frame();
  ui.Press(Key::kTab);
  ASSERT_EQ(ui.ui.focused(), &field);
  ui.input.AddText("ab");
  ui.Frame();
  // The caret stands at 2 after "ab"; Left takes it to 1 and the field uses up the key, so the
  // focus stays.
  ui.Press(Key::kLeft);
  EXPECT_EQ(ui.ui.focused(), &field);
  EXPECT_EQ(field.caret(), 1u);
  EXPECT_TRUE(ui.input.keyboardCapturedByUI);
  ui.Press(Key::kTab);
  EXPECT_EQ(ui.ui.focused(), &below);
}

// A play overlay: a canvas without keyboard navigation whose pause button opens a dialog.
struct PlayOverlay : UIFixture {
  // Members are initialised in this order, after the base has made the canvas: shade has to come
  // before dialog and resume, which are built on it.
  int pauses = 0, resumes = 0;
  Button& pause = ui::CreateButton(root(), "Pause", "II", {{0, 1}, {20, -20}, {64, 56}});
  GameObject& shade = ui::CreateFill(root(), "Shade");
  Panel& dialog = shade.AddComponent<Panel>();
  Button& resume =
      ui::CreateButton(shade.transform(), "Continue", "Continue", {{0.5f, 0.5f}, {}, {200, 50}});

  PlayOverlay() {
    dialog.modal = true;
    // The callbacks hold this, so a PlayOverlay has to stay where it was constructed.
    pause.onClick.Add([this] { ++pauses; });
    resume.onClick.Add([this] { ++resumes; });
    shade.SetActive(false);
    Frame();
  }
  void Press(Key key) {
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    Frame();
  }
};

TEST(KeyboardNavigation, WhileNoDialogIsOpenThePlayKeysMoveNoFocusAndPressNothing) {
  PlayOverlay play;
  for (Key key : {Key::kRight, Key::kLeft, Key::kUp, Key::kDown, Key::kReturn, Key::kSpace}) {
    play.Press(key);
    EXPECT_EQ(play.ui.focused(), nullptr);
  }
  EXPECT_EQ(play.pauses, 0);

  // The open menu navigates; once it closes the keys are the game's again.
  play.shade.SetActive(true);
  play.Frame();
  play.Press(Key::kDown);
  EXPECT_EQ(play.ui.focused(), &play.resume);
  // The dialog closes while resume has the focus. Enter must not reach the hidden button, nor fall
  // through to pause.
  play.shade.SetActive(false);
  play.Press(Key::kReturn);
  play.Press(Key::kReturn);
  EXPECT_EQ(play.ui.focused(), nullptr);
  EXPECT_EQ(play.pauses + play.resumes, 0);
}

TEST(KeyboardNavigation, AnOpeningDialogFocusesItsFieldAndEnterPressesItsButton) {
  Navigation ui;
  GameObject& shade = ui::CreateFill(ui.root(), "Shade");
  shade.AddComponent<Panel>().modal = true;
  int confirmed = 0;
  Button& ok = ui::CreateButton(shade.transform(), "OK", "OK", {{0.5f, 0.5f}, {0, -100}, {200, 50}});
  ok.onClick.Add([&] { ++confirmed; });
  InputField& field =
      ui::CreateInputField(shade.transform(), "Name", "", {{0.5f, 0.5f}, {0, 50}, {300, 50}});
  // Enter in the field ends the editing and presses this button as well.
  field.submitTarget = &ok;
  shade.SetActive(false);
  ui.Frame();
  EXPECT_EQ(ui.ui.focused(), nullptr);

  // No Tab is needed: the frame after the dialog appears gives the focus to its field, though the
  // OK button was created first.
  shade.SetActive(true);
  ui.Frame();
  EXPECT_EQ(ui.ui.focused(), &field);
  ui.input.AddText("Zed");
  ui.Frame();
  ui.Press(Key::kReturn);
  EXPECT_EQ(field.text(), "Zed");
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(ui.ui.focused(), nullptr);

  // A button that refuses (not interactable) is not pressed by Enter either.
  ok.interactable = false;
  // Enter took the focus away above, so the field has to be activated again before Enter can be
  // tried a second time.
  field.ActivateInputField();
  ui.Press(Key::kReturn);
  EXPECT_EQ(confirmed, 1);
}


// Adds controller input. Pad presses and releases like Press, while Stick runs one frame and
// leaves the stick where it is until the next call.
struct PadNavigation : Navigation {
  void Pad(PadButton button) {
    input.SetPadButton(button, true);
    Frame();
    input.SetPadButton(button, false);
    Frame();
  }
  void Stick(Vec2 value) {
    input.SetStick(0, value);
    Frame();
  }
};

TEST(ControllerNavigation, DpadAndStickMoveTheFocusAPressesBGoesBack) {
  PadNavigation ui;
  int top = 0, middle = 0, bottom = 0;
  Button& t = ui.At("Top", {0, 100}, &top);
  Button& m = ui.At("Middle", {0, 0}, &middle);
  Button& b = ui.At("Bottom", {0, -100}, &bottom);
  ui.Frame();
  // This A only sets the focus; the count at the end shows that Top was not pressed by it.
  ui.Pad(PadButton::kA);
  EXPECT_EQ(ui.ui.focused(), &t) << "A with nothing focused picks the first button";
  ui.Pad(PadButton::kDpadDown);
  EXPECT_EQ(ui.ui.focused(), &m);
  ui.Pad(PadButton::kDpadUp);
  EXPECT_EQ(ui.ui.focused(), &t);
  // The stick steps once per push, however long it is held.
  ui.Stick({0, -0.9f});
  ui.Stick({0, -1});
  ui.Stick({0, -0.8f});
  EXPECT_EQ(ui.ui.focused(), &m);
  // Back at rest the stick can step again. Right moves on in reading order even in a single
  // column, from Middle to Bottom.
  ui.Stick({0, 0});
  ui.Stick({0.7f, 0});
  EXPECT_EQ(ui.ui.focused(), &b);
  ui.Stick({0, 0});
  ui.Pad(PadButton::kA);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top + middle, 0);

  ui.input.SetPadButton(PadButton::kB, true);
  ui.Frame();
  EXPECT_TRUE(ui.input.GetBackDown());
  // B is still held here, so GetBackDown tells of the frame of the press and not of the holding.
  ui.Frame();
  EXPECT_FALSE(ui.input.GetBackDown());
}

TEST(SliderNavigation, LeftAndRightFromKeysDpadAndStickMoveAFocusedSliderUpAndDownLeaveIt) {
  PadNavigation ui;
  int clicks = 0;
  Button& top = ui.At("Top", {0, 100}, &clicks);
  Slider& slider = ui::CreateSlider(ui.root(), "Volume", {{0.5f, 0.5f}, {0, 0}, {300, 40}}, 0, 2);
  // Set before the listener is added, so it does not count as a change.
  slider.SetValue(1);
  int changes = 0;
  slider.onValueChanged.Add([&changes] { ++changes; });
  Button& bottom = ui.At("Bottom", {0, -100}, &clicks);
  ui.Frame();
  ui.Press(Key::kTab);
  ui.Press(Key::kDown);
  ASSERT_EQ(ui.ui.focused(), &slider);
  // One action with the slider value and the focus expected after it. The rows build on each
  // other, so their order matters.
  struct Step {
    const char* what;
    std::function<void()> act;
    float value;
    Widget* focused;
  };
  // A step is 0.1 on a range of 2, a twentieth. A slanted push counts by its larger axis: (0.9,
  // 0.2) changes the value, (0.1, -0.9) moves the focus.
  const std::vector<Step> steps = {
      {"Right", [&] { ui.Press(Key::kRight); }, 1.1f, &slider},
      {"Right again", [&] { ui.Press(Key::kRight); }, 1.2f, &slider},
      {"Left", [&] { ui.Press(Key::kLeft); }, 1.1f, &slider},
      {"D-pad left", [&] { ui.Pad(PadButton::kDpadLeft); }, 1.0f, &slider},
      {"D-pad right", [&] { ui.Pad(PadButton::kDpadRight); }, 1.1f, &slider},
      // Once per push, however long it is held.
      {"stick right, held", [&] { ui.Stick({0.9f, 0.2f}); ui.Stick({1, 0}); ui.Stick({0, 0}); },
       1.2f, &slider},
      {"stick left", [&] { ui.Stick({-0.8f, 0}); ui.Stick({0, 0}); }, 1.1f, &slider},
      {"Down leaves it", [&] { ui.Press(Key::kDown); }, 1.1f, &bottom},
      {"Right on a button moves the focus", [&] { ui.Press(Key::kRight); }, 1.1f, &top},
      {"stick down", [&] { ui.Stick({0.1f, -0.9f}); ui.Stick({0, 0}); }, 1.1f, &slider},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_NEAR(slider.value(), step.value, 1e-5f) << step.what;
    EXPECT_EQ(ui.ui.focused(), step.focused) << step.what;
  }
  // The first seven rows each change the value once; the last three only move the focus.
  EXPECT_EQ(changes, 7);
  // At its end the slider keeps the focus and the value.
  for (int i = 0; i < 30; ++i) ui.Press(Key::kRight);
  EXPECT_FLOAT_EQ(slider.value(), 2);
  EXPECT_EQ(ui.ui.focused(), &slider);
  EXPECT_EQ(clicks, 0);
}

// A twentieth of this range would be 0.2, and 2 - 0.2 = 1.8 rounds back to 2: without a least step
// of one the slider would never move.
TEST(SliderNavigation, AStepOfWholeNumbersMovesByOneAtLeast) {
  PadNavigation ui;
  Slider& slider = ui::CreateSlider(ui.root(), "Count", {{0.5f, 0.5f}, {}, {300, 40}}, 0, 4);
  slider.wholeNumbers = true;
  slider.SetValue(2);
  ui.Frame();
  ui.Press(Key::kTab);
  ASSERT_EQ(ui.ui.focused(), &slider);
  ui.Press(Key::kLeft);
  EXPECT_FLOAT_EQ(slider.value(), 1);
  ui.Press(Key::kRight);
  ui.Press(Key::kRight);
  EXPECT_FLOAT_EQ(slider.value(), 3);
}

TEST(TouchControls, ShowOnlyWhileTouchIsInUse) {
  UIFixture ui;
  int clicks = 0;
  Button& control = ui::CreateButton(ui.root(), "Control", "USE", {{0.5f, 0.5f}, {}, {200, 100}});
  control.touchControl = true;
  control.onClick.Add([&clicks] { ++clicks; });
  ui.Frame();
  const Vec2 at = {640, 360};
  EXPECT_EQ(ui.ui.WidgetAt(at), nullptr) << "hidden on a desktop until a touch arrives";
  ui.Click(at);
  EXPECT_EQ(clicks, 0);

  // The first touch already reaches it.
  ui.Touch(1, at, true);
  ui.Frame();
  ui.Touch(1, at, false);
  ui.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.ui.WidgetAt(at), &control);

  // A key, a pad button and the stick each hide the control again. Every round starts with a touch
  // to bring it back, and ends by letting go of whatever it used.
  for (auto use : std::initializer_list<std::function<void()>>{
           [&] { ui.input.SetKey(Key::kA, true); }, [&] { ui.input.SetPadButton(PadButton::kX, true); },
           [&] { ui.input.SetStick(0, {0, 1}); }}) {
    ui.Touch(2, at, true);
    ui.Frame();
    ui.Touch(2, at, false);
    ui.Frame();
    ASSERT_EQ(ui.ui.WidgetAt(at), &control);
    use();
    ui.Frame();
    EXPECT_EQ(ui.ui.WidgetAt(at), nullptr) << "hidden again while keys or a controller play";
    ui.input.SetKey(Key::kA, false);
    ui.input.SetPadButton(PadButton::kX, false);
    ui.input.SetStick(0, {});
  }
}

// Strength and duration stay together: 0.8 wins with its own 0.2 seconds, although weaker requests
// last longer. Taking the request empties it.
TEST(Rumble, TheStrongestRequestOfAFrameGoesToTheController) {
  Input input;
  EXPECT_FALSE(input.TakeRumble());
  input.Rumble(0.3f, 1);
  input.Rumble(0.8f, 0.2f);
  input.Rumble(0.5f, 2);
  input.Rumble(0, 5);
  std::optional<Input::RumbleRequest> request = input.TakeRumble();
  ASSERT_TRUE(request);
  EXPECT_FLOAT_EQ(request->strength, 0.8f);
  EXPECT_FLOAT_EQ(request->seconds, 0.2f);
  EXPECT_FALSE(input.TakeRumble()) << "taken once";
}

}  // namespace
}  // namespace engine
