#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

struct Navigation : UIFixture {
  Navigation() { canvas.GetComponent<Canvas>()->keyboardNavigation = true; }
  void Press(Key key, bool shift = false) {
    if (shift) input.SetKey(Key::kLeftShift, true);
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    input.SetKey(Key::kLeftShift, false);
    Frame();
  }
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
  GameObject& touch = ui::CreateCanvas(ui.world, "Touch", 5);
  ui::CreateButton(touch.transform(), "Touch Button", "T", {{0, 0}, {10, 10}, {50, 50}});
  ui.Frame();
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
  ui.Press(Key::kLeft);
  EXPECT_EQ(ui.ui.focused(), &field);
  EXPECT_EQ(field.caret(), 1u);
  EXPECT_TRUE(ui.input.keyboardCapturedByUI);
  ui.Press(Key::kTab);
  EXPECT_EQ(ui.ui.focused(), &below);
}

// A play overlay: a canvas without keyboard navigation whose pause button opens a dialog.
struct PlayOverlay : UIFixture {
  int pauses = 0, resumes = 0;
  Button& pause = ui::CreateButton(root(), "Pause", "II", {{0, 1}, {20, -20}, {64, 56}});
  GameObject& shade = ui::CreateFill(root(), "Shade");
  Panel& dialog = shade.AddComponent<Panel>();
  Button& resume =
      ui::CreateButton(shade.transform(), "Continue", "Continue", {{0.5f, 0.5f}, {}, {200, 50}});

  PlayOverlay() {
    dialog.modal = true;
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
  field.submitTarget = &ok;
  shade.SetActive(false);
  ui.Frame();
  EXPECT_EQ(ui.ui.focused(), nullptr);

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
  field.ActivateInputField();
  ui.Press(Key::kReturn);
  EXPECT_EQ(confirmed, 1);
}

}  // namespace
}  // namespace engine
