/*
 * Checks the Animator on a small rig, mostly by calling Evaluate with chosen time steps and
 * reading bone rotations. Parameters set by the test drive transitions on the base layer, the
 * current state's clip poses the thigh, and a second layer poses the arm by its weight. Evaluate
 * applies a transition and advances time in one call, so the expected angles already include the
 * step in which the state changed. The last test goes through World::Tick instead.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

// A rig with a thigh and an arm, an idle and a walk state on the base layer and an arm pose on
// layer 1. The walk swings the thigh 0 → 40 → 0 over one second.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : world_(testing_support::Quiet()), scope_(world_) {
    world_.Build([&] {
      GameObject& rig = world_.CreateObject("Rig");
      thigh_ = &world_.CreateObject("Thigh", &rig.transform()).transform();
      arm_ = &world_.CreateObject("Arm", &thigh_->transform()).transform();
      arm_->SetLocalRotation(-5);  // rest pose
      animator_ = &rig.AddComponent<Animator>();
      animator_->AddBool("Walking");
      animator_->AddFloat("Speed", 1);
      AnimatorLayer& base = animator_->AddLayer("Base");
      // A single key holds 5° at all times, so a thigh at 5° means Idle is playing.
      base.AddState("Idle", AnimationClip::Looping("Idle", 1).Rotate("Thigh", {5}));
      // The thigh passes 20° at 0.25 s and 40° at 0.5 s, the values the tests expect.
      base.AddState("Walk", AnimationClip::Looping("Walk", 1).Rotate("Thigh", {0, 40, 0}))
          .speedParameter = "Speed";
      // A duration of 0 switches at once, without a blend.
      base.AddTransition("Idle", "Walk", {{"Walking", true}}, 0);
      base.AddTransition("Walk", "Idle", {{"Walking", false}}, 0);
      // The weight starts at 0: the layer has a current state but leaves the arm in its rest pose
      // until a test raises the weight.
      AnimatorLayer& arms = animator_->AddLayer("Arms", 0);
      arms.AddState("Raise", AnimationClip::Looping("Raise", 1).Rotate("Thigh/Arm", {85}));
    });
  }

  // The scope is made from the world, so the world must be declared first; destruction then runs
  // the other way round.
  World world_;
  World::Scope scope_;
  Transform* thigh_ = nullptr;
  Transform* arm_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, BoolParametersChangeStates) {
  animator_->Evaluate(0);
  EXPECT_EQ(animator_->currentState(), "Idle");
  EXPECT_FLOAT_EQ(thigh_->localRotation(), 5);

  animator_->SetBool("Walking", true);
  EXPECT_TRUE(animator_->GetBool("Walking"));
  // The step that enters Walk also plays it for 0.25 s, a quarter of the clip, which gives 20°.
  animator_->Evaluate(0.25f);
  EXPECT_EQ(animator_->currentState(), "Walk");
  EXPECT_NEAR(thigh_->localRotation(), 20, 1e-3f);

  animator_->Evaluate(0.25f);  // nothing changed: the walk goes on
  EXPECT_NEAR(thigh_->localRotation(), 40, 1e-3f);

  animator_->SetBool("Walking", false);
  animator_->Evaluate(0.1f);
  EXPECT_EQ(animator_->currentState(), "Idle");
  EXPECT_FLOAT_EQ(thigh_->localRotation(), 5);
  EXPECT_EQ(animator_->currentState(1), "Raise");
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOldStateOverItsDuration) {
  AnimatorLayer& base = animator_->layer(0);
  // The fixture's instant transitions have to go, or they would change the state without a fade.
  base.transitions.clear();
  // Walking stays true while Walk plays, yet this transition must not restart it: the thigh
  // reaches 40° after two steps of 0.25 s only if the walk runs on.
  base.AddTransition("", "Walk", {{"Walking", true}}, 0.5f);  // from any state
  base.AddTransition("Walk", "Idle", {{"Walking", false}}, 0.5f);
  animator_->Evaluate(0);
  animator_->SetBool("Walking", true);

  animator_->Evaluate(0.25f);
  EXPECT_TRUE(animator_->isInTransition());
  EXPECT_EQ(animator_->currentState(), "Walk");
  EXPECT_NEAR(thigh_->localRotation(), 12.5f, 1e-3f);  // halfway from idle's 5° to walk's 20°

  animator_->Evaluate(0.25f);
  EXPECT_FALSE(animator_->isInTransition());
  EXPECT_NEAR(thigh_->localRotation(), 40, 1e-3f);

  // Fading out, the walk plays on from where it was: 0.6 s gives 32°, a fifth of the way to 5°.
  animator_->SetBool("Walking", false);
  animator_->Evaluate(0.1f);
  EXPECT_EQ(animator_->currentState(), "Idle");
  EXPECT_NEAR(thigh_->localRotation(), 26.6f, 1e-3f);
}

TEST_F(AnimatorTest, SpeedParameterScalesPlayback) {
  struct Case {
    float speed;
    float expectedTime;
    float expectedThigh;
  };
  // The state's time is 0.25 s times the speed. Speed 2 gives 0.5 s and 40°, and speed 0 holds the
  // first key.
  for (Case c : {Case{1, 0.25f, 20}, Case{2, 0.5f, 40}, Case{0, 0, 0}, Case{0.5f, 0.125f, 10}}) {
    // A new world for each case makes the state's time start from 0 again.
    World world(testing_support::Quiet());
    World::Scope scope(world);
    GameObject& rig = world.CreateObject("Rig");
    Transform& thigh = world.CreateObject("Thigh", &rig.transform()).transform();
    Animator& animator = rig.AddComponent<Animator>();
    animator.AddFloat("Speed", c.speed);
    animator.AddLayer("Base")
        .AddState("Walk", AnimationClip::Looping("Walk", 1).Rotate("Thigh", {0, 40, 0}))
        .speedParameter = "Speed";
    animator.Evaluate(0.25f);
    EXPECT_NEAR(animator.stateTime(), c.expectedTime, 1e-5f) << "speed " << c.speed;
    EXPECT_NEAR(thigh.localRotation(), c.expectedThigh, 1e-3f) << "speed " << c.speed;
  }
}

TEST_F(AnimatorTest, LayerWeightBlendsOverTheBasePose) {
  struct Case {
    float weight;
    float expectedArm;
  };
  // Rest −5°, layer pose 85°: the arm moves by the weight's share of 90°.
  for (Case c : {Case{0, -5}, Case{1, 85}, Case{0.5f, 40}, Case{2, 85}, Case{-1, -5}}) {
    animator_->SetLayerWeight(1, c.weight);
    animator_->Evaluate(0);
    EXPECT_NEAR(arm_->localRotation(), c.expectedArm, 1e-3f) << "weight " << c.weight;
    EXPECT_FLOAT_EQ(thigh_->localRotation(), 5) << "the arm layer leaves the thigh alone";
  }
  // The getter returns the clamped value, not the -1 that was set last.
  EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 0);
  animator_->SetLayerWeight(0, 0);
  animator_->Evaluate(0);
  EXPECT_FLOAT_EQ(thigh_->localRotation(), 5) << "the base layer always plays in full";
  EXPECT_FLOAT_EQ(animator_->GetLayerWeight(0), 1);
}

TEST_F(AnimatorTest, UnknownParametersAndLayersWarnOnceAndChangeNothing) {
  for (int i = 0; i < 3; ++i) {
    animator_->SetBool("Runing", true);
    animator_->SetBool("Speed", true);  // a float, not a bool
    animator_->SetLayerWeight(4, 1);
  }
  EXPECT_FALSE(animator_->GetBool("Runing"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 1);
  // Nine bad calls leave three warnings, one for each different mistake, and the GetBool on the
  // unknown name above adds none.
  EXPECT_EQ(world_.log().Count(LogLevel::kWarning), 3);
}

TEST_F(AnimatorTest, MissingBonesAndStatesAreReportedNotFatal) {
  AnimatorLayer& base = animator_->layer(0);
  base.AddState("Broken", AnimationClip::Once("Broken", 1).Rotate("Nobody/Here", {10}));
  // Added after the fixture's own transition from Idle to Walk on the same condition, which must
  // still work.
  base.AddTransition("Idle", "Nowhere", {{"Walking", true}});
  animator_->SetBool("Walking", true);
  animator_->Evaluate(0.1f);
  EXPECT_TRUE(world_.log().Contains(LogLevel::kError, "no bone 'Nobody/Here'"));
  EXPECT_TRUE(world_.log().Contains(LogLevel::kError, "names no state"));
  EXPECT_EQ(animator_->currentState(), "Walk");
}

// Ticking the World: Start poses the rig before the first Update, and LateUpdate plays with the
// scaled frame time.
TEST_F(AnimatorTest, TickedWorldPlaysOnScaledGameTime) {
  animator_->SetBool("Walking", true);
  // A pose that neither thigh clip produces, so the final 20° has to come from the animator.
  thigh_->SetLocalRotation(99);
  world_.time().timeScale = 0.5f;
  world_.Tick(0.02f);
  EXPECT_EQ(animator_->currentState(), "Walk");
  EXPECT_NEAR(animator_->stateTime(), 0.01f, 1e-5f);
  // With the first tick this makes 25 ticks of 0.02 s at half speed, 0.25 s in all. The walk turns
  // 80° a second, so the time tolerance of 0.0001 s allows 0.008°, within the 0.01° below.
  for (int i = 0; i < 24; ++i) world_.Tick(0.02f);
  EXPECT_NEAR(animator_->stateTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(thigh_->localRotation(), 20, 0.01f);
}

}  // namespace
}  // namespace engine
