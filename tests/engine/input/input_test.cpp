/*
 * Checks how raw input turns into what game code reads in a frame. The setters may be called
 * several times between frames, and World::Tick gathers what they reported into the state of one
 * frame: axes, held keys, presses and releases, mouse movement and touches. Each test therefore
 * feeds input, ticks, and only then reads.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// What is held or tilted, followed by the value expected on each of the four axes.
struct AxisCase {
  std::vector<Key> held;
  Vec2 leftStick, rightStick;
  float horizontal, vertical, jx, jy;
};

TEST(InputAxes, KeysAndSticks) {
  const AxisCase cases[] = {
      {{}, {}, {}, 0, 0, 0, 0},
      {{Key::kRight}, {}, {}, 1, 0, 0, 0},
      {{Key::kA}, {}, {}, -1, 0, 0, 0},
      {{Key::kLeft, Key::kD}, {}, {}, 0, 0, 0, 0},          // opposite keys cancel
      {{Key::kRight, Key::kD}, {}, {}, 1, 0, 0, 0},         // two bindings do not add up past 1
      {{Key::kW}, {}, {}, 0, 1, 0, 0},
      {{Key::kDown}, {}, {}, 0, -1, 0, 0},
      {{}, {0.5f, -0.25f}, {}, 0.5f, -0.25f, 0, 0},        // left stick drives walking
      {{Key::kLeft}, {0.5f, 0}, {}, -1, 0, 0, 0},           // a held key wins over the stick
      {{}, {}, {-0.75f, 1}, 0, 0, -0.75f, 1},               // right stick aims
  };
  // Each case gets a new world, so keys held in one do not carry over into the next.
  for (const AxisCase& c : cases) {
    World world;
    Input& input = world.Get<Input>();
    for (Key key : c.held) input.SetKey(key, true);
    input.SetStick(0, c.leftStick);
    input.SetStick(1, c.rightStick);
    world.Tick(0.016f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
    EXPECT_FLOAT_EQ(input.GetAxis("JX"), c.jx);
    EXPECT_FLOAT_EQ(input.GetAxis("JY"), c.jy);
  }
  World world;
  // An axis name that is not known reads as 0.
  EXPECT_EQ(world.Get<Input>().GetAxis("Nope"), 0);
}

TEST(InputKeys, PressedOnlyForOneFrame) {
  World world;
  Input& input = world.Get<Input>();
  input.SetKey(Key::kE, true);
  world.Tick(0.016f);
  EXPECT_TRUE(input.GetKeyDown(Key::kE));
  EXPECT_TRUE(input.GetKey(Key::kE));
  // With no new input, the second frame keeps the key held but drops the press, so GetKeyDown is
  // true for one frame only.
  world.Tick(0.016f);
  EXPECT_FALSE(input.GetKeyDown(Key::kE));
  EXPECT_TRUE(input.GetKey(Key::kE));
  input.SetKey(Key::kE, false);
  world.Tick(0.016f);
  EXPECT_TRUE(input.GetKeyUp(Key::kE));
  EXPECT_FALSE(input.GetKey(Key::kE));
}

TEST(InputKeys, TapWithinOneFrameStillCounts) {
  World world;
  Input& input = world.Get<Input>();
  // Both changes come before the tick, so the key is up before and after it. The press has to be
  // remembered as an event, because comparing the two states would miss it.
  input.SetKey(Key::kSpace, true);
  input.SetKey(Key::kSpace, false);
  input.SetMouseButton(0, true);
  input.SetMouseButton(0, false);
  world.Tick(0.016f);
  EXPECT_TRUE(input.GetKeyDown(Key::kSpace));
  EXPECT_FALSE(input.GetKey(Key::kSpace));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(InputMouse, MovementScrollAndTouches) {
  World world;
  Input& input = world.Get<Input>();
  input.SetMousePosition({100, 100});
  // Sets the starting point for the movement, so the next frame measures from (100, 100) and gets
  // (30, -10).
  world.Tick(0.016f);
  input.SetMousePosition({130, 90});
  // Scroll steps within a frame add up, here 1 + 2 = 3, and start again from zero in the next
  // frame.
  input.AddScroll({0, 1});
  input.AddScroll({0, 2});
  input.SetTouch(7, {10, 20}, true);
  input.SetTouch(9, {30, 40}, true);
  world.Tick(0.016f);
  EXPECT_EQ(input.mouseDelta(), Vec2(30, -10));
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 3));
  EXPECT_EQ(input.touchCount(), 2);
  // A lifted touch leaves touchCount at once but can still be found for one frame, so that whoever
  // follows the pointer sees its release.
  input.SetTouch(7, {10, 20}, false);
  world.Tick(0.016f);
  EXPECT_EQ(input.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(input.mouseScrollDelta(), Vec2(0, 0));
  ASSERT_NE(input.FindPointer(7), nullptr);
  EXPECT_TRUE(input.FindPointer(7)->releasedThisFrame);
  EXPECT_EQ(input.touchCount(), 1);
  world.Tick(0.016f);
  EXPECT_EQ(input.FindPointer(7), nullptr);  // gone the frame after it lifted
}

}  // namespace
}  // namespace engine
