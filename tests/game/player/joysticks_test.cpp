/*
 * Drives on-screen sticks, keys, a gamepad and the mouse through headless worlds and checks what
 * the static readers of Joysticks make of them. Keys, buttons and pad sticks are set on the
 * world's Input and read after a tick, while a touch goes straight to a stick's pointer handler
 * and counts at once. One fixture builds an overlay with or without sticks, the other a level
 * scene whose overlay has time texts; both keep a World::Scope open for as long as they live. The
 * remaining cases cover an absent, bare or destroyed overlay.
 */
#include "game/player/joysticks.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/common/level_manager.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Vec2;
using vendle::Joysticks;

// An overlay with two fixed sticks of radius 100 around (200, 200) and (1000, 200).
struct OverlayWorld {
  engine::World world{testing_support::Quiet()};
  // Declared after world, so it opens once the world exists and closes before the world is
  // destroyed.
  engine::World::Scope scope{world};
  Joysticks* overlay = nullptr;
  engine::Joystick* left = nullptr;
  engine::Joystick* right = nullptr;

  // Without sticks the overlay still exists, but its two joystick references are left unassigned
  // and left and right here stay null.
  explicit OverlayWorld(bool withSticks = true) {
    auto& canvas = world.CreateObject("Touch Overlay");
    canvas.AddComponent<engine::Canvas>();
    overlay = &canvas.AddComponent<Joysticks>();
    if (withSticks) {
      left = &Stick(canvas, {200, 200});
      right = &Stick(canvas, {1000, 200});
      overlay->leftJoystick = left;
      overlay->rightJoystick = right;
    }
    world.Tick(0.02f);  // lays the canvas out
  }
  engine::Joystick& Stick(engine::GameObject& canvas, Vec2 at) {
    auto& object = world.CreateObject("Stick", &canvas.transform());
    // The corner lies 100 below and left of the centre: a stick at (200, 200) covers 100 to 300 on
    // both axes.
    object.AddComponent<engine::RectTransform>().Place({0, 0}, at - Vec2{100, 100}, {200, 200});
    return object.AddComponent<engine::Joystick>();
  }
  // Deflection is a fraction of the radius, so (0.5, 0) on the left stick presses at (250, 200).
  // It relies on the constructor's layout tick for the centre and radius. Nothing lifts the touch,
  // so the stick stays deflected until the next Push.
  void Push(engine::Joystick& stick, Vec2 deflection) {
    Vec2 centre = stick.center();
    stick.OnPointerDown({1, centre + deflection * stick.radius()});
  }
  // The key stays down after the tick, until a second call with false.
  void Keys(engine::Key key, bool down) {
    world.Get<engine::Input>().SetKey(key, down);
    world.Tick(0.02f);
  }
};

TEST(Joysticks, LeftDoublesAndClampsRightPassesThrough) {
  OverlayWorld w;
  struct Case {
    Vec2 deflection, left;
  };
  // Halfway out already gives the full length. (-0.3, 0.4) doubles to (-0.6, 0.8), whose length is
  // exactly 1, so it passes unclamped, while (0, -0.6) doubles to -1.2 and is cut to -1.
  for (Case c : {Case{{0.25f, 0}, {0.5f, 0}}, Case{{0.5f, 0}, {1, 0}}, Case{{0.8f, 0}, {1, 0}},
                 Case{{-0.3f, 0.4f}, {-0.6f, 0.8f}}, Case{{0, -0.6f}, {0, -1}}}) {
    w.Push(*w.left, c.deflection);
    // Both sticks get the same deflection, so a doubling that leaked to the right side would show.
    w.Push(*w.right, c.deflection);
    Vec2 left = Joysticks::Left(w.world), right = Joysticks::Right(w.world);
    EXPECT_NEAR(left.x, c.left.x, 1e-4) << c.deflection.x << "," << c.deflection.y;
    EXPECT_NEAR(left.y, c.left.y, 1e-4) << c.deflection.x << "," << c.deflection.y;
    EXPECT_NEAR(right.x, c.deflection.x, 1e-4);
    EXPECT_NEAR(right.y, c.deflection.y, 1e-4);
  }
}

TEST(Joysticks, CentredSticksFallBackToTheAxes) {
  OverlayWorld w;
  // Set once and left alone by the loop, which changes stick 0 only; the right side is read from
  // it after the loop.
  w.world.Get<engine::Input>().SetStick(1, {0, -0.7f});
  // The walking keys give a walking deflection, Shift the whole one; a game stick is as it is.
  struct Case {
    engine::Key walk;
    bool shift;
    Vec2 gamepad;
    Vec2 left;
  };
  for (Case c :
       {Case{engine::Key::kRight, false, {}, {0.4f, 0}},
        Case{engine::Key::kA, false, {}, {-0.4f, 0}}, Case{engine::Key::kLeft, true, {}, {-1, 0}},
        Case{engine::Key::kUnknown, false, {0.3f, -0.9f}, {0.3f, -0.9f}}}) {
    auto& input = w.world.Get<engine::Input>();
    input.SetStick(0, c.gamepad);
    input.SetKey(engine::Key::kLeftShift, c.shift);
    // kUnknown marks the case that presses no key and leaves the pad stick alone to decide.
    if (c.walk != engine::Key::kUnknown) input.SetKey(c.walk, true);
    w.world.Tick(0.02f);
    Vec2 left = Joysticks::Left(w.world);
    EXPECT_NEAR(left.x, c.left.x, 1e-5) << static_cast<int>(c.walk);
    EXPECT_NEAR(left.y, c.left.y, 1e-5);
    // Released before the next case, or Right would still be held while A is tested.
    if (c.walk != engine::Key::kUnknown) input.SetKey(c.walk, false);
  }
  w.Keys(engine::Key::kRight, true);
  EXPECT_NEAR(Joysticks::Right(w.world).y, -0.7f, 1e-5);

  w.Push(*w.left, {-0.1f, 0});  // a touched stick wins over the keys
  // The held Right key and pad stick 0, still at (0.3, -0.9) from the last case, both point the
  // other way; the result is the touch's -0.1, doubled as usual.
  EXPECT_NEAR(Joysticks::Left(w.world).x, -0.2f, 1e-4);
}

TEST(Joysticks, ControllerButtonsJumpGoLimpAndUse) {
  OverlayWorld w;
  using engine::PadButton;
  struct Case {
    PadButton button;
    bool jump, limp, use;
  };
  // Limp and use have two buttons each, and X stands for a button that does none of the three.
  for (Case c : {Case{PadButton::kA, true, false, false}, Case{PadButton::kB, false, true, false},
                 Case{PadButton::kLeftShoulder, false, true, false},
                 Case{PadButton::kRightTrigger, false, false, true},
                 Case{PadButton::kRightShoulder, false, false, true},
                 Case{PadButton::kX, false, false, false}}) {
    auto& input = w.world.Get<engine::Input>();
    input.SetPadButton(c.button, true);
    w.world.Tick(0.02f);
    vendle::ActionButtons held = Joysticks::Buttons(w.world);
    EXPECT_EQ(held.jump, c.jump) << static_cast<int>(c.button);
    EXPECT_EQ(held.limp, c.limp) << static_cast<int>(c.button);
    EXPECT_EQ(Joysticks::UseHeld(w.world), c.use) << static_cast<int>(c.button);
    // What the buttons make of a resting figure's inputs.
    EXPECT_EQ(vendle::AsksForJump({}, held), c.jump);
    // The other arguments are empty, so a ragdoll request can only come from the held buttons.
    EXPECT_EQ(vendle::ReadPlayerInput({}, {}, std::nullopt, held).ragdoll, c.limp);
    input.SetPadButton(c.button, false);
    w.world.Tick(0.02f);
    // The actions last only as long as the button is held: one tick after the release none is left
    // over.
    EXPECT_FALSE(Joysticks::Buttons(w.world).jump || Joysticks::Buttons(w.world).limp || Joysticks::UseHeld(w.world));
  }
  // E and the right mouse button use as well.
  for (bool mouse : {false, true}) {
    auto& input = w.world.Get<engine::Input>();
    if (mouse) input.SetMouseButton(1, true); else input.SetKey(engine::Key::kE, true);
    w.world.Tick(0.02f);
    EXPECT_TRUE(Joysticks::UseHeld(w.world)) << mouse;
    // Without this release the E of the first round would also satisfy the mouse round.
    if (mouse) input.SetMouseButton(1, false); else input.SetKey(engine::Key::kE, false);
    w.world.Tick(0.02f);
  }
}

TEST(Joysticks, NoOverlayOrNoSticksGivesNoInputAtAll) {
  {
    // This world has no overlay at all, and neither the key nor the pad stick gets through.
    engine::World world(testing_support::Quiet());
    engine::World::Scope scope(world);
    world.Get<engine::Input>().SetKey(engine::Key::kRight, true);
    world.Get<engine::Input>().SetStick(1, {1, 0});
    world.Tick(0.02f);
    EXPECT_EQ(Joysticks::Left(world), Vec2{});
    EXPECT_EQ(Joysticks::Right(world), Vec2{});
  }
  // An overlay alone is not enough: the same Right key that gives (0.4, 0) beside centred sticks
  // gives nothing here.
  OverlayWorld bare(false);
  bare.Keys(engine::Key::kRight, true);
  EXPECT_EQ(Joysticks::Left(bare.world), Vec2{});
  EXPECT_EQ(Joysticks::Right(bare.world), Vec2{});
}

// A level scene with the manager, the overlay and its two texts, as the game builds them.
struct TimedLevel {
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope{world};
  Joysticks* overlay = nullptr;

  explicit TimedLevel(bool teams) {
    // Runs at each load of the scene, so overlay points at the one built last.
    world.scenes().Register("Pit", [this](engine::World& w) {
      // A manager still present at a later load is kept, along with the level chosen through
      // SetLevel.
      if (!vendle::LevelManager::Instance(w)) {
        auto& manager = w.CreateObject("LevelManager").AddComponent<vendle::LevelManager>();
        // The two Pit entries differ only in the team flag, so the scene name alone does not
        // identify the level.
        manager.levels = {{"Intro", false, false}, {"Pit", false, false}, {"Pit", true, false}};
      }
      auto& canvas = w.CreateObject("Touch Overlay");
      canvas.AddComponent<engine::Canvas>();
      overlay = &canvas.AddComponent<Joysticks>();
      overlay->time = &w.CreateObject("Time", &canvas.transform()).AddComponent<engine::Text>();
      overlay->best = &w.CreateObject("Best", &canvas.transform()).AddComponent<engine::Text>();
      // The placeholder tells an untouched text from a written one, which the team level's test
      // relies on.
      overlay->time->text = overlay->best->text = "--";
    });
    world.prefs().SetFloat("lvl1", 75.5f);
    world.scenes().LoadScene("Pit");
    // Zero-length ticks let the loads happen without adding to the level's running time.
    world.Tick(0);
    vendle::LevelManager::SetLevel(world, {"Pit", teams, false});
    world.scenes().LoadScene("Pit");  // now the current level is known at load
    world.Tick(0);
  }
};

TEST(Joysticks, ATimedLevelShowsItsRunningAndBestTimes) {
  TimedLevel level(false);
  // 50 ticks of 0.25 s make 12.5 s. A quarter is exact in binary, so the sum has no rounding error
  // to spoil the milliseconds.
  for (int i = 0; i < 50; ++i) level.world.Tick(0.25f);
  EXPECT_EQ(level.overlay->time->text, "00:12:500");
  EXPECT_EQ(level.overlay->best->text, "Best 01:15:500");  // "lvl1": the second catalogue entry
}

TEST(Joysticks, ATeamLevelShowsNeitherTime) {
  TimedLevel level(true);
  for (int i = 0; i < 5; ++i) level.world.Tick(0.25f);
  EXPECT_EQ(level.overlay->time->text, "--");
  EXPECT_EQ(level.overlay->best->text, "--");
}

TEST(Joysticks, ADestroyedOverlayCountsAsAbsent) {
  OverlayWorld w;
  // Leaves the stick deflected, so a reading that still reached it would be (1, 0) and not zero.
  w.Push(*w.left, {0.5f, 0});
  w.world.Destroy(w.overlay->gameObject());
  w.world.Tick(0.02f);
  EXPECT_EQ(Joysticks::Instance(w.world), nullptr);
  EXPECT_EQ(Joysticks::Left(w.world), Vec2{});
}

}  // namespace
