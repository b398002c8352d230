/*
 * Checks aiming with the mouse, first as plain arithmetic and then through a running session. The
 * arithmetic turns a torso position into a shoulder point and gives the unit direction from there
 * to the pointer. The session test projects a world target to the screen through the player's
 * camera, holds the left button there and expects the same direction in the player's inputs.
 */
#include "game/player/mouse_aim.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/player/joysticks.h"
#include "tests/game/player/session_fixture.h"

namespace {

using engine::Vec2;

TEST(MouseAim, TheFullLengthDirectionFromTheShouldersToThePointer) {
  struct Case {
    Vec2 torso, pointer, aim;
  };
  // The shoulders lie 0.18 above the torso's position. With the torso at (0, -0.18) they are at
  // the origin, and a pointer at (3, 4), 5 away, gives (0.6, 0.8). In the last case the pointer is
  // exactly on the shoulders, where there is no direction to normalize, and the aim is straight
  // up.
  for (Case c : {Case{{0, 0}, {3, 0.18f}, {1, 0}}, Case{{0, 0}, {-0.5f, 0.18f}, {-1, 0}},
                 Case{{2, 1}, {2, 5}, {0, 1}}, Case{{2, 1}, {2, -3}, {0, -1}},
                 Case{{0, -0.18f}, {3, 4}, {0.6f, 0.8f}}, Case{{0, 0}, {0, 0.18f}, {0, 1}}}) {
    Vec2 aim = vendle::AimTowards(vendle::ShoulderOf(c.torso), c.pointer);
    EXPECT_NEAR(aim.x, c.aim.x, 1e-5) << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(aim.y, c.aim.y, 1e-5) << c.pointer.x << "," << c.pointer.y;
  }
}

// The host's own figure in the arena, aimed by holding the left mouse button.
TEST(MouseAim, HoldingTheLeftButtonAimsAtThePointerAndReleasingLetsGo) {
  testing_support::Session session;
  testing_support::Peer& host = session.StartHost();
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  vendle::Player& me = *host.local();
  engine::World::Scope scope(*host.world);
  ASSERT_TRUE(me.mainCamera);
  struct Case {
    Vec2 offset;  // of the pointer from the shoulders, in world units
  };
  for (Case c : {Case{{4, 0}}, Case{{-3, 3}}, Case{{0.5f, -2}}}) {
    // Taken afresh for each case, since the body moves while the session steps.
    Vec2 shoulder = vendle::ShoulderOf(testing_support::BodyPosition(me));
    Vec2 target = shoulder + c.offset;
    Vec2 screen = me.mainCamera->WorldToScreenPoint({target.x, target.y, 0});
    host.input().SetMousePosition(screen);
    host.input().SetMouseButton(0, true);
    session.Step();
    session.Step();
    Vec2 expected = c.offset.Normalized();
    // The tolerance is wide because body and camera can shift between placing the pointer and
    // reading the aim.
    EXPECT_NEAR(me.inputs.mouse.x, expected.x, 0.1) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(me.inputs.mouse.y, expected.y, 0.1) << c.offset.x << "," << c.offset.y;
    // One button sets all three: both arms are raised and the use action is on.
    EXPECT_TRUE(me.inputs.use && me.inputs.leftArm && me.inputs.rightArm);
    host.input().SetMouseButton(0, false);
    session.Step();
    session.Step();
    EXPECT_FALSE(me.inputs.use || me.inputs.leftArm || me.inputs.rightArm);
  }
}

}  // namespace
