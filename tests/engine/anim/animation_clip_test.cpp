/*
 * Checks how a clip turns a playing time into a bone's pose. ClipTime first wraps or clamps the
 * time to the clip's length, then SampleRotation or SamplePosition blends between the two keys
 * around it. The cases cover looping and one-shot clips, evenly spread keys, and a length of zero.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SampleCase {
  const char* label;
  bool loop;
  float playingTime;
  float expected;
};

// Keys 0 → 90 → 350 over one second, with a gap before the end for the loop to close.
TEST(AnimationClipTest, SamplesRotationsLoopingOrHeld) {
  // At 0.6 the time is halfway between 90 at 0.4 and 350 at 0.8; the shorter way is -100, so the
  // result is 90 - 50 = 40. At 0.9 a loop is halfway from 350 at 0.8 to the first key's 0 at 1.0,
  // which gives 355.
  const SampleCase cases[] = {
      {"first key", true, 0.0f, 0},
      {"halfway to second key", true, 0.2f, 45},
      {"shorter way from 90 to 350 goes through 0", true, 0.6f, 40},
      {"loop closes from the last key to the first", true, 0.9f, 355},
      {"loop wraps past the length", true, 1.2f, 45},
      {"once holds the last key", false, 0.9f, 350},
      {"once clamps past the length", false, 5.0f, 350},
      {"once clamps before the start", false, -1.0f, 0},
  };
  for (const SampleCase& c : cases) {
    AnimationClip clip =
        c.loop ? AnimationClip::Looping("Swing", 1) : AnimationClip::Once("Swing", 1);
    clip.RotateAt("Arm", {{0.4f, 90}, {0.0f, 0}, {0.8f, 350}});  // out of order on purpose
    const AnimationClip::BoneCurve& curve = clip.curves.at(0);
    // The fallback of -1 lies outside the tolerance of every case, so a curve taken as having no
    // keys would fail.
    float sampled = clip.SampleRotation(curve, clip.ClipTime(c.playingTime), -1);
    // Compared around the circle, so -10 and 350 count as equal.
    EXPECT_NEAR(math::DeltaAngle(c.expected, sampled), 0, 1e-3f) << c.label;
  }
}

TEST(AnimationClipTest, SpreadKeysCoverTheLengthAndOneKeyHolds) {
  AnimationClip clip = AnimationClip::Looping("Walk", 2)
                           .Rotate("Thigh", {28, -28, 28})
                           .Rotate("Arm", {10})
                           .Move("Hips", {{0, 0.9f}, {0, 1.0f}, {0, 0.9f}});
  ASSERT_EQ(clip.curves.size(), 3u);
  const auto& thigh = clip.curves[0];
  // Three keys over a length of 2 fall at 0, 1 and 2; at 0.5 the thigh is midway between 28 and
  // -28, which is 0.
  EXPECT_FLOAT_EQ(thigh.rotation[1].time, 1.0f);
  EXPECT_FLOAT_EQ(thigh.rotation[2].time, 2.0f);
  EXPECT_NEAR(clip.SampleRotation(thigh, 0.5f, 0), 0, 1e-4f);
  EXPECT_NEAR(clip.SampleRotation(clip.curves[1], 1.3f, 0), 10, 1e-4f);
  EXPECT_NEAR(clip.SamplePosition(clip.curves[2], 0.5f, {}).y, 0.95f, 1e-4f);
  // A curve without rotation keys leaves the rotation to the caller.
  EXPECT_EQ(clip.SampleRotation(clip.curves[2], 0.5f, 7), 7);
}

TEST(AnimationClipTest, DegenerateLengthSamplesTheStart) {
  AnimationClip clip = AnimationClip::Looping("Still", 0).RotateAt("Arm", {{0, 5}, {1, 50}});
  // With a length of zero there is nothing to wrap around, so any time becomes 0 and the first key
  // is used.
  EXPECT_EQ(clip.ClipTime(3), 0);
  EXPECT_NEAR(clip.SampleRotation(clip.curves[0], clip.ClipTime(3), 0), 5, 1e-4f);
}

}  // namespace
}  // namespace engine
