/*
 * Checks the motion of doors, swinging platforms, spinners and the steered ship, step by step.
 * Doors run in a plain physics world, while the networked pieces run in a MechanismSession, where
 * a host is started and stepped until it has spawned before a test touches anything. The steering
 * wheel's angle arithmetic is tested on a bare component with no world at all. Tests then set a
 * clock, a rotation or a wheel speed and read back the positions or published values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/prefabs/mechanisms.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/hinje_joint_spawner.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_mover.h"
#include "game/mechanisms/level_spinner.h"
#include "game/mechanisms/ship_steering.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace {

using engine::Vec3;
using testing_support::MechanismSession;
using testing_support::NetworkedObject;
using testing_support::Peer;

class DoorTest : public engine::testing::PhysicsTest {
 protected:
  // The two marks are objects of their own and not children of the door, so they stay in place
  // while it moves between them.
  vendle::LevelDoor& Door(engine::Vec2 start, engine::Vec2 end) {
    engine::GameObject& object = world.CreateObject("Door");
    object.transform().SetPosition(start);
    auto& door = object.AddComponent<vendle::LevelDoor>();
    door.start = &world.CreateObject("Closed").transform();
    door.start->SetPosition(start);
    door.end = &world.CreateObject("Open").transform();
    door.end->SetPosition(end);
    return door;
  }
};

TEST_F(DoorTest, TurningBackMidwayGoesBackFromWhereItIs) {
  vendle::LevelDoor& door = Door({0, 0}, {0, 4});
  door.Enable();
  Step(5);
  float reached = door.transform().position().y;
  // Five steps must leave the door between 1 and 3 of its 4 m; otherwise the turn back would start
  // from an end and prove nothing.
  ASSERT_GT(reached, 1);
  ASSERT_LT(reached, 3);

  door.Disable();
  float previous = reached;
  for (int i = 0; i < 100; ++i) {
    Step();
    float y = door.transform().position().y;
    EXPECT_LT(y, previous + 1e-6f) << "step " << i << " went away from the start";
    // A step may cover at most a tenth of what is left, so from 2 m up it drops by no more than
    // 0.2 m. At that full rate 100 steps shrink 3 m to less than 0.0001 m, well within the final
    // check.
    EXPECT_LE(previous - y, previous * 0.1f + 1e-5f) << "step " << i << " jumped";
    previous = y;
  }
  EXPECT_NEAR(previous, 0, 1e-3f);
}

TEST_F(DoorTest, MarksThatCoincideHoldTheDoorWhateverItsState) {
  // The span between the marks is 0, so progress cannot be worked out as a share of it. A position
  // that became NaN would fail the last check, because NaN compares false.
  vendle::LevelDoor& door = Door({2, 3}, {2, 3});
  door.transform().SetPosition({-1, 0});
  for (int i = 0; i < 150; ++i) {
    // Switching every seventh step, from off the marks, shows that neither state drives the door
    // away.
    if (i % 7 == 0) door.active = !door.active;
    Step();
  }
  EXPECT_LT(engine::Distance(door.transform().position().xy(), {2, 3}), 1e-3f);
}

TEST(LevelMoverTest, AtSpeedZeroItRestsAtOriginPlusOffset) {
  vendle::LevelMover* mover = nullptr;
  MechanismSession session([&](engine::World& world) {
    mover = &NetworkedObject(world, "Platform", {10, 2}).AddComponent<vendle::LevelMover>();
    mover->direction = {3, 0, 0};
    mover->offset = {1, 0.5f, 0};
    mover->speed = 0;
  });
  Peer& host = session.StartHost();
  session.StepUntil([&] { return MechanismSession::Spawned(host); });
  session.Step(30);
  // The origin (10, 2) plus the offset (1, 0.5); the direction adds nothing at speed 0. The origin
  // itself keeps the placed position, without the offset.
  EXPECT_LT(engine::Distance(mover->transform().position().xy(), {11, 2.5f}), 1e-5f);
  EXPECT_EQ(mover->origin.x, 10);
}

constexpr float kSwingSpeed = 1.5f;  // radians per second

// The platform's path over `steps` physics steps from game time `seconds`.
std::vector<float> PathFrom(double seconds, int steps) {
  vendle::LevelMover* mover = nullptr;
  MechanismSession session([&](engine::World& world) {
    mover = &NetworkedObject(world, "Platform", {10, 2}).AddComponent<vendle::LevelMover>();
    mover->direction = {3, 0, 0};
    mover->speed = kSwingSpeed;
  });
  Peer& host = session.StartHost();
  session.StepUntil([&] { return MechanismSession::Spawned(host); });
  engine::Time& clock = host.world->time();
  // Both clocks are moved together, and only after the spawn, so the path starts at the chosen
  // time with frame time and physics time in agreement.
  clock.time = clock.fixedTime = seconds;
  std::vector<float> path;
  for (int i = 0; i < steps; ++i) {
    session.Step();
    path.push_back(mover->transform().position().x);
  }
  return path;
}

TEST(LevelMoverTest, AfterTwelveDaysThePlatformStillMovesInEvenSteps) {
  // About twelve days, in whole swings, so that both paths start at the same phase.
  const double swing = 2 * 3.14159265358979 / kSwingSpeed;
  // A swing lasts about 4.19 s, so this is 247,518 whole swings. At such a time a single-precision
  // float can only change in jumps of 0.0625 s, which would make the platform stutter; the time
  // has to stay in double precision until the phase is taken.
  const double twelveDays = std::round(12 * 24 * 3600.0 / swing) * swing;
  std::vector<float> fresh = PathFrom(400, 60);
  std::vector<float> old = PathFrom(400 + twelveDays, 60);
  for (size_t i = 1; i < fresh.size(); ++i) {
    SCOPED_TRACE(i);
    // Compares the length of each step and not the positions, as unevenness between steps is what
    // shows.
    EXPECT_NEAR(old[i] - old[i - 1], fresh[i] - fresh[i - 1], 1e-4f);
  }
}

TEST(LevelSpinnerTest, PublishedTurnWrapsIntoOneRevolution) {
  struct Case {
    float rotation;
    float value;
  };
  const Case cases[] = {{370, 10}, {720, 0}, {-90, 270}, {359.5f, 359.5f}};
  vendle::LevelSpinner* wheel = nullptr;
  MechanismSession session([&](engine::World& world) {
    engine::GameObject& object = NetworkedObject(world, "Wheel", {10, 3});
    // Kinematic, so gravity and contacts cannot turn the wheel away from the rotation the test
    // sets.
    object.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    wheel = &object.AddComponent<vendle::LevelSpinner>();
  });
  Peer& host = session.StartHost();
  session.StepUntil([&] { return MechanismSession::Spawned(host); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    wheel->GetComponent<engine::Rigidbody2D>()->SetRotation(c.rotation);
    session.Step(2);
    EXPECT_NEAR(wheel->value, c.value, 1e-3f);
    EXPECT_GE(wheel->value, 0);
    // The upper end is excluded: two full turns, 720, must read 0 and not 360.
    EXPECT_LT(wheel->value, 360);
  }
}

TEST(SteeringWheelTest, TurnIsTheShortestSignedAngleClockwisePositive) {
  struct Case {
    float from;
    float to;
    float delta;
  };
  // The turn is from minus to, wrapped into the range above -180 up to and including 180. So 359
  // to 1 gives 358, wrapped to -2, and -170 to 170 gives -340, wrapped to 20. A half turn has no
  // shorter side and counts as +180 both ways.
  const Case cases[] = {
      {359, 1, -2},  // counter-clockwise through 0
      {1, 359, 2},  {0, 180, 180}, {180, 0, 180}, {10, 10, 0}, {-170, 170, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    vendle::HinjeJointSpawner wheel;
    // The first reading only sets the angle to measure from; the second gives the turn that is
    // checked.
    wheel.Measure(c.from);
    wheel.Measure(c.to);
    EXPECT_NEAR(wheel.deltaRotation, c.delta, 1e-4f);
    EXPECT_EQ(wheel.lastRotation, c.to);
  }
}

// The ship template on a host: its deck and its wheel.
struct Ship {
  // The host and the steering are found only after the spawn. Both pointers lead into the session,
  // which is a member here, so they stay valid as long as the Ship does.
  Ship()
      : session([](engine::World& world) {
          world.Instantiate(*world.resources().Load(content::kShipPrefab), {12, 2, 0}, 0);
        }) {
    host = &session.StartHost();
    session.StepUntil([this] { return MechanismSession::Spawned(*host); });
    steering = MechanismSession::Find<vendle::ShipSteering>(*host);
  }
  float DeckX() { return steering->move[0]->position().x; }
  engine::Rigidbody2D& Wheel() { return *steering->hinje->GetComponent<engine::Rigidbody2D>(); }

  MechanismSession session;
  Peer* host = nullptr;
  vendle::ShipSteering* steering = nullptr;
};

TEST(ShipSteeringTest, AStillWheelLeavesTheShipWhereItIs) {
  Ship ship;
  float start = ship.DeckX();
  ship.session.Step(100);
  EXPECT_NEAR(ship.DeckX(), start, 1e-4f);
}

TEST(ShipSteeringTest, TurningTheWheelClockwiseSailsRightAlongTheWorldAxis) {
  Ship ship;
  float start = ship.DeckX();
  float height = ship.steering->move[0]->position().y;
  for (int i = 0; i < 50; ++i) {
    // Set anew before each step, so that whatever slows the wheel cannot change the speed it is
    // tested at. Negative is clockwise.
    ship.Wheel().SetAngularVelocity(-180);
    ship.session.Step();
  }
  EXPECT_GT(ship.DeckX() - start, 1);
  // The height must not change: the ship moves along the world's x axis, however far the wheel has
  // turned.
  EXPECT_NEAR(ship.steering->move[0]->position().y, height, 1e-3f);
  // The wheel stays on its post.
  EXPECT_NEAR(ship.Wheel().position().x - ship.DeckX(), 2, 0.05f);
}

}  // namespace
