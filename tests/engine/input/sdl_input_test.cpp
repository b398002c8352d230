/*
 * Checks that SDL events arrive in Input with the right meaning. Each test builds events by hand,
 * sends them through SdlInputFeed with a fixed window size, ticks the world and reads the Input.
 * The feed translates key codes, buttons and coordinates, and it drops events that would count an
 * action twice.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input.h"

namespace engine {
namespace {

constexpr int kWidth = 800, kHeight = 600;

// The world must be declared before `input`, because members are initialised in the order of
// declaration and the reference is taken from the world.
struct Feed {
  World world;
  Input& input = world.Get<Input>();
  SdlInputFeed feed;

  void Send(const SDL_Event& event) { feed.Feed(input, event, kWidth, kHeight); }
  void Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    Send(event);
  }
};

TEST(SdlInputFeed, KeysTextAndRepeats) {
  Feed f;
  f.Key(SDL_SCANCODE_A, true);
  f.Key(SDL_SCANCODE_RIGHT, true);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text is a small fixed array inside the event, so a longer test string must still fit there
  // with its terminating zero.
  std::strcpy(text.text.text, "hé");
  f.Send(text);
  f.world.Tick(0.016f);
  EXPECT_TRUE(f.input.GetKeyDown(Key::kA));
  EXPECT_EQ(f.input.GetAxis("Horizontal"), 0);  // A and Right cancel
  EXPECT_EQ(f.input.textInput(), "hé");
  f.Key(SDL_SCANCODE_A, true, true);  // auto-repeat is not a new press
  f.Key(SDL_SCANCODE_RIGHT, false);
  f.world.Tick(0.016f);
  EXPECT_FALSE(f.input.GetKeyDown(Key::kA));
  // A is still held and Right has been released, so the axis goes from 0, where the two cancelled,
  // to -1.
  EXPECT_EQ(f.input.GetAxis("Horizontal"), -1);
}

TEST(SdlInputFeed, MouseAndFingersInYUpPixels) {
  Feed f;
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  // SDL measures y down from the top, so 50 in a window 600 high becomes 550.
  button.button.x = 100;
  button.button.y = 50;
  f.Send(button);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2;
  f.Send(wheel);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 42;
  // Finger positions are fractions of the window: 0.25 of 800 is 200, and 0.25 of 600 is 150 from
  // the top, which is 450 from the bottom.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  f.Send(finger);
  SDL_Event synthetic = button;  // SDL's mouse copy of a finger is ignored
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  // The copy uses the left button, which nothing else here presses, so button 0 would show as held
  // if the event were let through.
  synthetic.button.button = SDL_BUTTON_LEFT;
  f.Send(synthetic);
  f.world.Tick(0.016f);

  EXPECT_TRUE(f.input.GetMouseButtonDown(1));
  EXPECT_FALSE(f.input.GetMouseButton(0));
  EXPECT_EQ(f.input.mousePosition(), Vec2(100, 550));
  EXPECT_EQ(f.input.mouseScrollDelta(), Vec2(0, -2));
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.FindPointer(42)->position, Vec2(200, 450));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SdlInputFeed, ControllerButtonsAndStartAsEscape) {
  struct Case {
    uint8_t sdl;
    PadButton button;
  };
  // Start is the one button that also acts as the Escape key; the others must leave Escape alone.
  for (Case c : {Case{SDL_CONTROLLER_BUTTON_A, PadButton::kA}, Case{SDL_CONTROLLER_BUTTON_B, PadButton::kB},
                 Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::kLeftShoulder},
                 Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::kRightShoulder},
                 Case{SDL_CONTROLLER_BUTTON_START, PadButton::kStart}}) {
    Feed f;
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = c.sdl;
    f.Send(event);
    f.world.Tick(0.016f);
    EXPECT_TRUE(f.input.GetPadButtonDown(c.button)) << int(c.sdl);
    EXPECT_EQ(f.input.GetKey(Key::kEscape), c.button == PadButton::kStart) << int(c.sdl);
    // Only the type changes, so the same button is released. For Start, this has to let go of
    // Escape as well.
    event.type = SDL_CONTROLLERBUTTONUP;
    f.Send(event);
    f.world.Tick(0.016f);
    EXPECT_FALSE(f.input.GetPadButton(c.button)) << int(c.sdl);
    EXPECT_FALSE(f.input.GetKey(Key::kEscape));
  }
}

}  // namespace
}  // namespace engine
