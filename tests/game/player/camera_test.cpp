/*
 * Checks the camera's follow step and its shake: first the plain calculations, then the shake
 * sequence run by a component in a small world. The sequence tests tick the world by 0.02 s and
 * read the camera's local position, which must be back at zero when a shake ends.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "game/player/camera_shake.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Vec3;
using vendle::CameraFollowStep;
using vendle::ShakeForDistance;

// From 0 towards 10 and -20, one step gives 4.5 and -9; the target's z of 3 is ignored. Each step
// leaves 55 percent of the gap, so 40 more bring it far below 0.001.
TEST(CameraFollow, CoversFortyFivePercentPerStepAtZMinusTen) {
  Vec3 holder = CameraFollowStep({0, 0, -10}, {10, -20, 3});
  EXPECT_FLOAT_EQ(holder.x, 4.5f);
  EXPECT_FLOAT_EQ(holder.y, -9.0f);
  EXPECT_FLOAT_EQ(holder.z, -10.0f);
  for (int i = 0; i < 40; ++i) holder = CameraFollowStep(holder, {10, -20, 3});
  EXPECT_NEAR(holder.x, 10, 1e-3);
  EXPECT_NEAR(holder.y, -20, 1e-3);
}

TEST(CameraShake, StrengthAndDelayByDistance) {
  struct Case {
    float distance, delay, magnitude;
  };
  // The delay is the distance over 300. The magnitude is 0.3 times 10 over the distance, so 20
  // gives 0.15; below a distance of 1 it stays at 3, which also keeps 0 from dividing.
  for (Case c : {Case{10, 10 / 300.0f, 0.3f}, Case{20, 20 / 300.0f, 0.15f}, Case{30, 0.1f, 0.1f},
                 Case{5, 5 / 300.0f, 0.6f}, Case{1, 1 / 300.0f, 3}, Case{0.25f, 0.25f / 300.0f, 3},
                 Case{0, 0, 3}}) {
    auto shake = ShakeForDistance(c.distance, 0.3f);
    EXPECT_FLOAT_EQ(shake.delay, c.delay) << c.distance;
    EXPECT_FLOAT_EQ(shake.magnitude, c.magnitude) << c.distance;
    EXPECT_TRUE(std::isfinite(shake.magnitude));
  }
}

class Holder : public engine::Component {};

struct CameraWorld {
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope{world};
  engine::GameObject& camera = world.CreateObject("Main Camera");
  Holder& runner = world.CreateObject("Runner").AddComponent<Holder>();
  CameraWorld() { camera.AddComponent<engine::Camera>(); }
};

TEST(CameraShake, WaitsShakesWithinMagnitudeThenRests) {
  CameraWorld w;
  w.runner.StartSequence(vendle::ShakeCameraSequence(w.world, 0.1f, 0.2f, 0.5f));
  bool moved = false;
  for (int frame = 0; frame < 30; ++frame) {
    w.world.Tick(0.02f);
    Vec3 at = w.camera.transform().localPosition();
    double now = w.world.time().time;
    // The small margin absorbs rounding in the summed time, so the frame at the delay itself may
    // already shake.
    if (now < 0.1 - 1e-6) {
      EXPECT_EQ(at, Vec3{}) << "shaking before the delay at " << now;
    }
    EXPECT_LE(std::fabs(at.x), 0.5f);
    EXPECT_LE(std::fabs(at.y), 0.5f);
    EXPECT_EQ(at.z, 0);
    moved = moved || at != Vec3{};
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(w.camera.transform().localPosition(), Vec3{});
}

TEST(CameraShake, ZeroDurationOnlyResetsAndAStoppedOwnerEndsIt) {
  CameraWorld w;
  w.camera.transform().SetLocalPosition({1, 1, 0});
  w.runner.StartSequence(vendle::ShakeCameraSequence(w.world, 0, 0, 1));
  w.world.Tick(0.02f);
  EXPECT_EQ(w.camera.transform().localPosition(), Vec3{});

  w.runner.StartSequence(vendle::ShakeCameraSequence(w.world, 0, 10, 1));
  w.world.Tick(0.02f);
  // Were the sequence still running, its 10 s shake would move the camera off zero again in the
  // ticks below.
  w.runner.SetEnabled(false);
  w.camera.transform().SetLocalPosition({});
  for (int i = 0; i < 5; ++i) w.world.Tick(0.02f);
  EXPECT_EQ(w.camera.transform().localPosition(), Vec3{});
}

}  // namespace
