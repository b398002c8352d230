/*
 * Checks how stick positions become the inputs a figure sends, and which syncs the limits let
 * through. The input tests feed fixed deflections to free functions, so they need no world or
 * session. The limits test packs position, optional pose and inputs into a tuple and runs it
 * through the argument check with kSyncLimits.
 */
#include "game/player/player_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/net/remote_call.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using vendle::PlayerInput;
using vendle::ReadPlayerInput;

TEST(PlayerInput, SticksMapToTheSyncedInputs) {
  struct Case {
    Vec2 left, right;
    // Fields in order: aim, walking input, left arm, right arm, sprint, limp, use. Those a row
    // leaves out keep their defaults.
    PlayerInput expected;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {}},
      {{0.34f, 0}, {0, 0}, {{}, 0.34f}},
      {{0.5f, 0}, {0, 0}, {{}, 0.5f}},  // exactly half: no sprint
      {{0.51f, 0}, {0, 0}, {{}, 0.51f, false, false, true}},
      {{0, -0.81f}, {0, 0}, {{}, 0, false, false, true, true}},  // limp (and over half)
      {{0, -0.8f}, {0, 0}, {{}, 0, false, false, true, false}},
      {{0, 0}, {0.01f, 0}, {{0.01f, 0, 0}, 0, true, true, false, false, true}},
      {{0, 0}, {-0.6f, 0.8f}, {{-0.6f, 0.8f, 0}, 0, true, true, false, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPlayerInput(c.left, c.right), c.expected)
        << "L " << c.left.x << "," << c.left.y << " R " << c.right.x << "," << c.right.y;
  }
}

TEST(PlayerInput, WithTheKeyboardShiftAloneSprints) {
  // The walking keys with the jump key held reach past half a deflection, and still walk.
  EXPECT_FALSE(ReadPlayerInput({0.4f, 1}, {}, false).sprint);
  EXPECT_TRUE(ReadPlayerInput({1, 0}, {}, true).sprint);
  EXPECT_TRUE(ReadPlayerInput({0.4f, 1}, {}).sprint) << "a stick keeps the half-deflection rule";
}

// The walking gain is three, clamped to -1..1: 0.34 * 3 = 1.02 gives 1, -0.2 * 3 gives -0.6, and
// -5 gives -1.
TEST(PlayerInput, JumpAndWalkGain) {
  EXPECT_TRUE(vendle::AsksForJump({0, 0.81f}));
  EXPECT_FALSE(vendle::AsksForJump({0, 0.8f}));
  EXPECT_FLOAT_EQ(vendle::ControllerInput(0.34f), 1);  // keyboard 0.34 already walks at full
  EXPECT_FLOAT_EQ(vendle::ControllerInput(-0.2f), -0.6f);
  EXPECT_FLOAT_EQ(vendle::ControllerInput(-5), -1);
}

TEST(SyncLimits, AnyNonFiniteOrAbsurdValueIsCaught) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> angles(11, 90.0f);
  // True when the check reports an error. The pose comes in by value, so moving it into the tuple
  // leaves the shared angles intact.
  auto refused = [&](Vec3 position, std::optional<std::vector<float>> pose, Vec3 aim, float walk) {
    auto sync = std::tuple{position, std::move(pose), vendle::PlayerInput{aim, walk}};
    return engine::detail::CheckArguments(sync, vendle::kSyncLimits).has_value();
  };
  EXPECT_FALSE(refused({1, 2, 0}, angles, {0.5f, 0.5f, 0}, 0.2f));
  // A coordinate of exactly 10000 passes, while -10001 is refused below. A missing pose passes
  // too, unlike an empty one.
  EXPECT_FALSE(refused({-10000, 10000, 0}, std::nullopt, {-1, 1, 0}, -1));
  EXPECT_FALSE(refused({1, 2, 0}, std::vector<float>(11, 359.9f), {}, 1));

  std::vector<float> poisonedPose = angles;
  poisonedPose[10] = -inf;
  std::vector<float> hugeAngle = angles;
  hugeAngle[3] = 1e30f;
  // From here each call spoils one part of an otherwise accepted sync. 3e38 and 1e30 are finite
  // floats, so looking for NaN and infinity would miss them; the range has to catch them.
  EXPECT_TRUE(refused({nan, 2, 0}, angles, {}, 0));
  EXPECT_TRUE(refused({1, 2, inf}, angles, {}, 0));
  EXPECT_TRUE(refused({3e38f, 2, 0}, angles, {}, 0));
  EXPECT_TRUE(refused({1, -10001, 0}, angles, {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, poisonedPose, {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, hugeAngle, {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, std::vector<float>(10, 0.0f), {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, std::vector<float>(12, 0.0f), {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, std::vector<float>{}, {}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, angles, {0, nan, 0}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, angles, {1e30f, 0, 0}, 0));
  EXPECT_TRUE(refused({1, 2, 0}, angles, {}, inf));
  EXPECT_TRUE(refused({1, 2, 0}, angles, {}, 5));
}

}  // namespace
