/*
 * Plays pointer, touch, wheel and key input against each kind of widget in a headless world and
 * checks values, callbacks and what the game still gets to see. The fixture's mouse helpers run a
 * frame themselves, but Touch only records the finger, so a test calls Frame after it. Most tests
 * also run one frame after building their widgets, before they ask for positions. A press belongs
 * to the widget it lands on until it is released, and dragging, holding and hiding input from the
 * game all rest on that.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

TEST(Button, PressAndReleaseOverItClicksOnce) {
  UIFixture f;
  Button& button = ui::CreateButton(f.root(), "Go", "Go", {{0.5f, 0.5f}, {}, {200, 60}});
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  f.Frame();
  Vec2 center = UIFixture::CenterOf(button);

  f.MouseDown(center);
  EXPECT_EQ(clicks, 0);  // a press alone is not a click
  EXPECT_TRUE(button.pressed());
  f.Frame();
  f.MouseUp(center);
  EXPECT_EQ(clicks, 1);
  // A further frame without input must not repeat the click.
  f.Frame();
  EXPECT_EQ(clicks, 1);

  f.MouseDown(center);
  // The button reaches 100 units to each side of its centre, so 300 is well outside. A click needs
  // both the press and the release on it.
  f.MouseUp(center + Vec2{300, 0});  // dragged off before letting go
  EXPECT_EQ(clicks, 1);

  f.input.SetTouch(3, center, true);
  // Both changes arrive before the next frame, so the press must not be lost although the finger
  // is already up when the frame runs.
  f.input.SetTouch(3, center, false);  // a tap inside one frame
  f.Frame();
  EXPECT_EQ(clicks, 2);

  button.interactable = false;
  f.Click(center);
  EXPECT_EQ(clicks, 2);
}

TEST(Button, ClickOnWidgetIsHiddenFromTheGame) {
  UIFixture f;
  Panel& panel = ui::CreatePanel(f.root(), "Menu", {{0, 0}, {0, 0}, {400, 400}}, Color::Black());
  f.Frame();

  f.MouseDown(UIFixture::CenterOf(panel));
  EXPECT_TRUE(f.input.pointerOverUI);
  EXPECT_FALSE(f.input.GetMouseButtonDown(0));
  // The raw query still reports the press; only the one meant for the game hides it.
  EXPECT_TRUE(f.input.mouseButtonPressedRaw(0));
  // The press began on the panel, so the UI keeps it to the end: neither the holding nor the
  // release out here reaches the game.
  f.input.SetMousePosition({900, 600});  // still held while moving off the panel
  f.Frame();
  EXPECT_FALSE(f.input.GetMouseButton(0));
  f.MouseUp({900, 600});
  EXPECT_FALSE(f.input.GetMouseButtonUp(0));

  f.MouseDown({900, 600});
  EXPECT_FALSE(f.input.pointerOverUI);
  EXPECT_TRUE(f.input.GetMouseButtonDown(0));
  f.MouseUp({900, 600});

  // Text does not take the pointer: a click on a bare label reaches the game.
  Text& label = ui::CreateText(f.root(), "Label", "hello", {{1, 1}, {}, {200, 50}});
  f.Frame();
  f.MouseDown(UIFixture::CenterOf(label));
  EXPECT_TRUE(f.input.GetMouseButtonDown(0));
}

TEST(Toggle, ClickFlipsAndNotifies) {
  UIFixture f;
  Toggle& toggle = ui::CreateToggle(f.root(), "Sound", "Sound", {{0.5f, 0.5f}, {}, {200, 40}});
  int changes = 0;
  toggle.onValueChanged.Add([&] { ++changes; });
  f.Frame();
  f.Click(UIFixture::CenterOf(toggle));
  EXPECT_TRUE(toggle.isOn());
  f.Click(UIFixture::CenterOf(toggle));
  EXPECT_FALSE(toggle.isOn());
  // It is already off, so this changes nothing and must not notify; the two changes are the two
  // clicks.
  toggle.SetIsOn(false);
  EXPECT_EQ(changes, 2);
}

TEST(Slider, PointerSetsValueInItsRange) {
  UIFixture f;
  // 440 wide with a 40 tall knob: the handle travels 400 units from x = 20.
  Slider& slider = ui::CreateSlider(f.root(), "Size", {{0, 0}, {100, 100}, {440, 40}}, 10, 20);
  f.Frame();
  // The handle's travel starts at 120 on the canvas, so x = 420 is 300 / 400 = 0.75 of the way,
  // and 10 + 0.75 * 10 = 17.5.
  f.MouseDown({100 + 20 + 300, 120});
  EXPECT_FLOAT_EQ(slider.value(), 17.5f);
  f.input.SetMousePosition({0, 120});  // dragged past the left end
  f.Frame();
  EXPECT_FLOAT_EQ(slider.value(), 10);
  f.MouseUp({0, 120});

  slider.wholeNumbers = true;
  // Values set from code are rounded when wholeNumbers is on, and held within 10 to 20 like those
  // from the pointer.
  slider.SetValue(13.6f);
  EXPECT_FLOAT_EQ(slider.value(), 14);
  slider.SetValue(99);
  EXPECT_FLOAT_EQ(slider.value(), 20);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

TEST(InputField, EditingCaretPasteLimitAndEnd) {
  UIFixture f;
  InputField& field = ui::CreateInputField(f.root(), "Name", "Nickname", {{0.5f, 0.5f}, {}, {300, 48}});
  field.characterLimit = 6;
  int ends = 0, changes = 0;
  field.onEndEdit.Add([&] { ++ends; });
  field.onValueChanged.Add([&] { ++changes; });
  f.Frame();

  f.input.AddText("x");  // typing without focus goes nowhere
  f.Frame();
  EXPECT_EQ(field.text(), "");

  f.Click(UIFixture::CenterOf(field));
  ASSERT_TRUE(field.isFocused());
  EXPECT_TRUE(f.input.keyboardCapturedByUI);
  f.input.AddText("abc");
  f.Frame();
  // Pressed and released before the frame runs, and still it has to delete one character.
  f.input.SetKey(Key::kBackspace, true);
  f.input.SetKey(Key::kBackspace, false);
  f.Frame();
  EXPECT_EQ(field.text(), "ab");
  // Moves the caret from 2 to 1, between the a and the b.
  f.input.SetKey(Key::kLeft, true);
  f.input.SetKey(Key::kLeft, false);
  f.Frame();
  f.input.AddText("é");  // inserted at the caret, one character of two bytes
  f.Frame();
  EXPECT_EQ(field.text(), "aéb");
  // Without the break five characters are left, but "aéb" has room for three: "123" goes in at the
  // caret, before the b. The limit counts characters, as the result takes seven bytes.
  f.input.SetClipboard("12\n345");
  f.input.SetKey(Key::kLeftControl, true);
  f.input.SetKey(Key::kV, true);
  f.Frame();
  f.input.SetKey(Key::kV, false);
  f.input.SetKey(Key::kLeftControl, false);
  f.Frame();
  EXPECT_EQ(field.text(), "aé123b");  // line break dropped, cut at six characters
  f.input.AddText("zz");
  f.Frame();
  EXPECT_EQ(field.text(), "aé123b");
  EXPECT_EQ(ends, 0);

  f.input.SetKey(Key::kReturn, true);
  f.Frame();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, 1);
  // Typing "abc", the backspace, the é and the paste make at least four changes.
  EXPECT_GE(changes, 4);

  f.Click(UIFixture::CenterOf(field));
  f.Click({10, 10});  // a press elsewhere ends editing too
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, 2);

  // SetText obeys the limit too: "much t" is six characters, the space included.
  field.SetText("much too long");
  EXPECT_EQ(field.text(), "much t");
}

TEST(Dropdown, ChoosesAnOptionFromItsList) {
  UIFixture f;
  Dropdown& dropdown = ui::CreateDropdown(f.root(), "Team", {"Team 1", "Team 2", "Team 3"},
                                          {{0.5f, 0.5f}, {}, {200, 40}});
  // Something under the open list that must not get the press.
  Button& below = ui::CreateButton(f.root(), "Below", "Below", {{0.5f, 0.5f}, {0, -60}, {200, 40}});
  int belowClicks = 0, changes = 0;
  below.onClick.Add([&] { ++belowClicks; });
  dropdown.onValueChanged.Add([&] { ++changes; });
  f.Frame();
  Vec2 box = UIFixture::CenterOf(dropdown);

  f.Click(box);
  ASSERT_TRUE(dropdown.isOpen());
  // The box covers y 340 to 380 and the list hangs below it, so the second row is 260 to 300 with
  // its middle at 280. Values count from 0, which makes it 1.
  f.Click(box - Vec2{0, 80});  // rows are as tall as the box: the second option
  EXPECT_FALSE(dropdown.isOpen());
  EXPECT_EQ(dropdown.value(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(belowClicks, 0);

  f.Click(box);
  f.Click({10, 700});  // outside: closes, nothing chosen
  EXPECT_FALSE(dropdown.isOpen());
  EXPECT_EQ(dropdown.value(), 1);
  EXPECT_EQ(changes, 1);

  // An index past the end settles on the last option.
  dropdown.SetValue(7);
  EXPECT_EQ(dropdown.value(), 2);

  // Without room below, the list opens upwards and its rows still read from the top.
  Dropdown& low = ui::CreateDropdown(f.root(), "Low", {"a", "b"}, {{0, 0}, {0, 10}, {200, 40}});
  f.Frame();
  f.Click(UIFixture::CenterOf(low));
  // The box covers y 10 to 50 and two rows need 80, more than the 10 left below. The list
  // therefore starts at the top of the box: "b" fills 50 to 90 and "a" 90 to 130.
  EXPECT_FLOAT_EQ(low.PopupRect().y, 50);
  f.Click({100, 60});  // the lower row: "b"
  EXPECT_EQ(low.value(), 1);

  // A canvas drawn later covers an open list: the press goes to it and closes the list.
  f.Click(box);
  ASSERT_TRUE(dropdown.isOpen());
  GameObject& cover = ui::CreateCanvas(f.world, "Cover", 10);
  ui::CreateFill(cover.transform(), "Shade").AddComponent<Panel>();
  f.Frame();
  // This point, y = 240, is inside the list's third row, but the cover lies on top and gets the
  // press.
  f.Click(box - Vec2{0, 120});
  EXPECT_FALSE(dropdown.isOpen());
  EXPECT_EQ(dropdown.value(), 2);
}

TEST(Joystick, DirectionFromPointer) {
  UIFixture f;
  Joystick& stick = ui::CreateJoystick(f.root(), "Stick", JoystickKind::kFixed, {{0, 0}, {0, 0}, {200, 200}});
  f.Frame();
  ASSERT_FLOAT_EQ(stick.radius(), 100);
  EXPECT_EQ(stick.Direction(), Vec2(0, 0));

  struct Case {
    Vec2 at, direction;
  };
  // Direction is the offset from the centre (100, 100) divided by the radius, cut to length 1. For
  // the last case (300, 300) / 100 = (3, 3), which shortens to about (0.707, 0.707).
  const Case cases[] = {
      {{125, 100}, {0.25f, 0}},  // a quarter deflection to the right
      {{100, 50}, {0, -0.5f}},
      {{400, 100}, {1, 0}},      // past the edge: held at full length
      {{100 + 300, 100 + 300}, {0.70710677f, 0.70710677f}},
  };
  // The finger lands on the stick first, since some cases lie outside it. It stays down through
  // all of them, so the stick keeps following it.
  f.Touch(0, {100, 100}, true);
  for (const Case& c : cases) {
    f.Touch(0, c.at, true);
    f.Frame();
    EXPECT_NEAR(stick.Direction().x, c.direction.x, 1e-5f);
    EXPECT_NEAR(stick.Direction().y, c.direction.y, 1e-5f);
  }
  f.Touch(0, {125, 100}, false);
  f.Frame();
  EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST(Joystick, FloatingStickCentresWhereThePointerLands) {
  UIFixture f;
  Joystick& stick = ui::CreateJoystick(f.root(), "Aim", JoystickKind::kFloating, {{0, 0}, {0, 0}, {600, 400}});
  // The area is 600 x 400 but the stick itself 200 wide, so full deflection is 100 units and the
  // move by 50 below gives 0.5.
  stick.floatingSize = 200;
  f.Frame();
  f.MouseDown({300, 200});
  EXPECT_EQ(stick.center(), Vec2(300, 200));
  EXPECT_EQ(stick.Direction(), Vec2(0, 0));
  f.input.SetMousePosition({300, 250});
  f.Frame();
  EXPECT_NEAR(stick.Direction().y, 0.5f, 1e-5f);
  f.MouseUp({300, 250});
  EXPECT_EQ(stick.Direction(), Vec2(0, 0));

  f.MouseDown({10, 10});  // near a corner the stick stays inside its area
  // The centre keeps one radius away from both edges: 10 becomes 100 on either axis.
  EXPECT_EQ(stick.center(), Vec2(100, 100));
}

TEST(Touch, TwoSticksAndAHoldButtonAtOnce) {
  UIFixture f;
  Joystick& left = ui::CreateJoystick(f.root(), "Left", JoystickKind::kFixed, {{0, 0}, {0, 0}, {200, 200}});
  Joystick& right = ui::CreateJoystick(f.root(), "Right", JoystickKind::kFixed, {{1, 0}, {0, 0}, {200, 200}});
  HoldButton& use = ui::CreateHoldButton(f.root(), "Use", "Use", {{0.5f, 0}, {0, 0}, {100, 100}});
  int downs = 0, ups = 0;
  use.onDown.Add([&] { ++downs; });
  use.onUp.Add([&] { ++ups; });
  f.Frame();

  f.Touch(1, {150, 100}, true);
  // The right stick ends at the canvas edge, so its centre is (1180, 100); the finger is 50 below
  // that, half the radius.
  f.Touch(2, {1280 - 100, 50}, true);
  f.Touch(3, {640, 50}, true);
  f.Frame();
  EXPECT_NEAR(left.Direction().x, 0.5f, 1e-5f);
  EXPECT_NEAR(right.Direction().y, -0.5f, 1e-5f);
  EXPECT_TRUE(use.pressed);

  f.Touch(3, {900, 400}, true);  // sliding off keeps it held
  f.Frame();
  EXPECT_TRUE(use.pressed);
  f.Touch(3, {900, 400}, false);
  f.Frame();
  EXPECT_FALSE(use.pressed);
  EXPECT_NEAR(left.Direction().x, 0.5f, 1e-5f);  // the other fingers are untouched
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

// Layout is done in canvas units and only the screen rectangle is scaled. At 1920 the scale is
// 1.5: the panel is 600 pixels wide and its right edge is at 1920 - 30 = 1890.
TEST(Canvas, LooksTheSameAtEveryWindowSize) {
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    UIFixture f(width, height);
    // A rectangle hangs on its anchor by the same corner: with (1, 1) the panel's top right corner
    // is 20 units in from the canvas corner, so its left edge is at 1280 - 20 - 400.
    Panel& panel = ui::CreatePanel(f.root(), "Panel", {{1, 1}, {-20, -20}, {400, 500}}, Color::Black());
    f.Frame();
    const float scale = width / 1280.0f;
    Rect canvasRect = panel.rect();
    EXPECT_FLOAT_EQ(canvasRect.x, 1280 - 420);  // canvas units do not change
    EXPECT_FLOAT_EQ(canvasRect.y, 720 - 520);
    Rect screen = panel.rectTransform()->screenRect();
    EXPECT_FLOAT_EQ(screen.width, 400 * scale);
    EXPECT_FLOAT_EQ(screen.x + screen.width, width - 20 * scale);
  }
}

TEST(RectTransform, AnchorsStretchWithTheParent) {
  RectTransform box;
  box.anchorMin = {0, 0};
  box.anchorMax = {1, 0.5f};
  box.pivot = {0.5f, 0};
  box.sizeDelta = {-20, 10};
  box.anchoredPosition = {5, 2};
  // The anchors span 200 x 50 of the parent, and sizeDelta makes that 180 x 60. The pivot sits at
  // 100 + 0.5 * 200 + 5 = 205, so x is 205 - 0.5 * 180 = 115; with a pivot of 0, y is simply 100 +
  // 2.
  Rect rect = box.Compute({100, 100, 200, 100});
  EXPECT_FLOAT_EQ(rect.width, 180);
  EXPECT_FLOAT_EQ(rect.height, 60);
  EXPECT_FLOAT_EQ(rect.x, 115);
  EXPECT_FLOAT_EQ(rect.y, 102);
}

TEST(ScrollList, StacksEntriesScrollsAndClips) {
  UIFixture f;
  ScrollList& list = ui::CreateScrollList(f.root(), "Levels", {{0, 0}, {0, 0}, {300, 200}});
  list.padding = 0;
  list.spacing = 0;
  // Full size from the start, as the callbacks index into it by reference; i is copied because
  // each entry needs its own number.
  std::vector<int> clicks(10, 0);
  std::vector<Button*> entries;
  for (int i = 0; i < 10; ++i) {
    std::string caption = std::to_string(i + 1);
    entries.push_back(&ui::CreateButton(list.transform(), "Entry", caption, {{}, {}, {0, 50}}));
    entries.back()->onClick.Add([&clicks, i] { ++clicks[i]; });
  }
  f.Frame();
  // The first entry is at the top, 200 - 50 = 150, and the list stretches it to its own width
  // although 0 was asked for.
  EXPECT_FLOAT_EQ(entries[0]->rect().y, 150);
  EXPECT_FLOAT_EQ(entries[0]->rect().width, 300);
  EXPECT_FLOAT_EQ(entries[1]->rect().y, 100);
  EXPECT_FLOAT_EQ(list.contentHeight(), 500);

  f.Click({150, 25});  // the fourth entry fills 0..50
  EXPECT_EQ(clicks[3], 1);
  f.Click({150, -25});  // the fifth lies below the list: clipped, not clickable
  EXPECT_EQ(clicks[4], 0);

  // The wheel acts on what is under the pointer, so the mouse goes over the list first.
  f.input.SetMousePosition({150, 100});
  f.input.AddScroll({0, -1});  // towards the user: down the list
  f.Frame();
  EXPECT_FLOAT_EQ(list.scroll(), 40);
  list.ScrollBy(1000);
  // The limit is the content minus the visible height, 500 - 200 = 300. There the tenth entry
  // fills 0 to 50.
  EXPECT_FLOAT_EQ(list.scroll(), 300);  // no further than the last entry
  f.Frame();
  f.Click({150, 25});
  EXPECT_EQ(clicks[9], 1);
}

TEST(UISystem, HiddenAndDestroyedWidgetsLetGo) {
  UIFixture f;
  HoldButton& use = ui::CreateHoldButton(f.root(), "Use", "Use", {{0.5f, 0.5f}, {}, {100, 100}});
  f.Frame();
  f.MouseDown(UIFixture::CenterOf(use));
  EXPECT_TRUE(use.pressed);
  use.gameObject().SetActive(false);
  // No frame has run since SetActive, so hiding a widget has to let go of the press at once.
  EXPECT_FALSE(use.pressed);
  f.MouseUp({640, 360});
  EXPECT_EQ(f.ui.CapturedBy(Input::kMousePointer), nullptr);
  f.MouseDown({640, 360});
  EXPECT_FALSE(f.input.pointerOverUI);  // an inactive widget takes no pointer
  // The canvas goes while the mouse button is down. The release and the frame after it must cope
  // without it, and nothing below may use f.canvas or f.root().
  f.world.Destroy(f.canvas);
  f.MouseUp({640, 360});
  f.Frame();
}

}  // namespace
}  // namespace engine
