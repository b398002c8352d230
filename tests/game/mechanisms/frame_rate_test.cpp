/*
 * Plays the same seconds of the Workshop level at several frame rates and compares where its
 * moving pieces end up. Sail runs one whole session at a given rate and returns the distances,
 * angle and switch count as a Motion. The test takes the 60 fps run as its reference and holds the
 * 30 and 144 fps runs against it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "content/levels/level_catalogue.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/mechanisms/hinje_joint_spawner.h"
#include "game/mechanisms/level_mover.h"
#include "game/mechanisms/mover.h"
#include "game/mechanisms/ship_steering.h"
#include "game/mechanisms/sin_switcher.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;

// Where the Workshop's moving pieces stand after the same game time at one frame rate, with
// the ship's wheel driven at a steady turn by its motor.
struct Motion {
  float shipSailed = 0;
  float spinner = 0;
  float cloudX = 0;
  float platformX = 0;
  int clockChanges = 0;
};

Motion Sail(int framesPerSecond) {
  Session session{false, {content::kWorkshop, false, false}};
  Peer& host = session.StartHost();
  engine::World& world = *host.world;
  auto tick = [&](float seconds) {
    // Rounded, because a product that falls just short of a whole number would otherwise lose a
    // frame.
    int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / framesPerSecond);
  };
  tick(1);
  auto* ship = world.FindObjectOfType<vendle::ShipSteering>();
  auto* clock = world.FindObjectOfType<vendle::SinSwitcher>();
  engine::HingeJoint2D* axle = ship->hinje->GetComponent<engine::HingeJoint2D>();
  axle->SetMotor({-120, 1000});  // clockwise: the ship sails to the right

  Motion motion;
  // Read after the first second and before any frame under the motor, so movement while the level
  // settles is not counted as sailing.
  float start = ship->move[0]->position().x;
  bool clockWas = clock->value;
  // The same six seconds take 180 frames at 30 fps, 360 at 60 and 864 at 144.
  int frames = static_cast<int>(std::lround(6.0 * framesPerSecond));
  for (int i = 0; i < frames; ++i) {
    world.Tick(1.0f / framesPerSecond);
    // The clock is sampled once a frame, so the count is right only while it switches less often
    // than the slowest rate draws frames.
    if (clock->value != clockWas) ++motion.clockChanges;
    clockWas = clock->value;
  }
  motion.shipSailed = ship->move[0]->position().x - start;
  motion.spinner = world.FindObjectOfType<vendle::Spinner>()->transform().rotation();
  motion.cloudX = world.FindObjectOfType<vendle::Mover>()->transform().position().x;
  motion.platformX = world.FindObjectOfType<vendle::LevelMover>()->transform().position().x;
  return motion;
}

TEST(FrameRateTest, TheShipAndTheClockDrivenPiecesMoveAlikeAt30_60And144FramesPerSecond) {
  const Motion reference = Sail(60);
  std::printf("at 60 fps the ship sails %.2f m/s\n", reference.shipSailed / 6);
  // Without this a ship that never moved would pass, since 0 matches 0 at every rate.
  EXPECT_GT(reference.shipSailed, 3) << "the wheel did not sail the ship";
  for (int rate : {30, 144}) {
    SCOPED_TRACE(std::to_string(rate) + " fps");
    Motion motion = Sail(rate);
    std::printf("at %d fps the ship sails %.2f m/s\n", rate, motion.shipSailed / 6);
    // The tolerance is a share of the distance, as the ship is driven through its wheel; the
    // pieces below get fixed tolerances, sized by their speed. For the platform, 0.05 m at 2.1 m a
    // second is about 0.024 s.
    EXPECT_NEAR(motion.shipSailed, reference.shipSailed, 0.05f * reference.shipSailed);
    // Within a step's worth of each motion: 60 degrees, 0.3 m and 2.1 m a second at most.
    EXPECT_LT(std::fabs(engine::math::DeltaAngle(motion.spinner, reference.spinner)), 1.5f);
    EXPECT_NEAR(motion.cloudX, reference.cloudX, 0.01f);
    EXPECT_NEAR(motion.platformX, reference.platformX, 0.05f);
    EXPECT_EQ(motion.clockChanges, reference.clockChanges);
  }
}

}  // namespace
