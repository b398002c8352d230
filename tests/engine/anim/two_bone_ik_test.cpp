/*
 * Checks the two-bone solver on an arm of two unit-long bones by moving a target, calling Solve
 * and measuring where the elbow and hand end up in world space. The flip chooses the side to which
 * the elbow bends, and the weight blends from the pose the bones had before the call. Mirrored
 * rigs, targets out of reach and collapsed bones are covered as well. The last test runs the
 * solver through World::Tick, where it has to come after the animator's sampling.
 */
#include "engine/anim/two_bone_ik.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

// Shoulder at the origin, elbow 1 unit along x, hand 1 unit further; the solver's first child
// is its target.
class TwoBoneIKTest : public ::testing::Test {
 protected:
  TwoBoneIKTest() : world_(testing_support::Quiet()), scope_(world_) {
    rig_ = &world_.CreateObject("Rig").transform();
    shoulder_ = &world_.CreateObject("Shoulder", rig_).transform();
    elbow_ = &world_.CreateObject("Elbow", shoulder_).transform();
    hand_ = &world_.CreateObject("Hand", elbow_).transform();
    elbow_->SetLocalPosition({1, 0});
    hand_->SetLocalPosition({1, 0});
    GameObject& solverObject = world_.CreateObject("ArmIK", rig_);
    solver_ = &solverObject.AddComponent<TwoBoneIK>();
    // Only the end is set. The root, middle and target stay at their defaults, which must lead to
    // the shoulder, the elbow and the child object for the tests below to pass.
    solver_->end = hand_;
    target_ = &world_.CreateObject("Target", &solverObject.transform()).transform();
  }

  Vec2 Hand() const { return hand_->position().xy(); }
  Vec2 Elbow() const { return elbow_->position().xy(); }
  // Which side of the shoulder→target line the elbow lies on: > 0 counter-clockwise.
  float ElbowSide() const {
    // For a target at (1, 0) and an elbow at (0, 1) the cross product is 1 × 1 - 0 × 0 = 1, the
    // counter-clockwise side.
    return Cross(target_->position().xy() - shoulder_->position().xy(),
                 Elbow() - shoulder_->position().xy());
  }
  static bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

  World world_;
  World::Scope scope_;
  Transform* rig_ = nullptr;
  Transform* shoulder_ = nullptr;
  Transform* elbow_ = nullptr;
  Transform* hand_ = nullptr;
  Transform* target_ = nullptr;
  TwoBoneIK* solver_ = nullptr;
};

TEST_F(TwoBoneIKTest, ReachesReachableTargetsBendingByTheFlip) {
  // The last goal is about 1.993 from the shoulder, just short of the full reach of 2, so the arm
  // is nearly straight but must still bend to the right side.
  const Vec2 targets[] = {{1.2f, 0.8f}, {0, -1.5f}, {-0.5f, 0.3f}, {0.1f, 1.99f}};
  for (Vec2 goal : targets) {
    for (bool flip : {false, true}) {
      // Puts the chain back to the same pose for each solve, so one result is not the start of the
      // next.
      shoulder_->SetLocalRotation(30);
      elbow_->SetLocalRotation(0);
      target_->SetPosition(goal);
      solver_->flip = flip;
      solver_->Solve();
      EXPECT_LT(Distance(Hand(), goal), 0.01f) << goal.x << "," << goal.y << " flip " << flip;
      EXPECT_NEAR(Distance(Elbow(), shoulder_->position().xy()), 1, 1e-4f) << "bones keep length";
      if (flip) {
        EXPECT_LT(ElbowSide(), 0) << "flipped bends clockwise";
      } else {
        EXPECT_GT(ElbowSide(), 0) << "unflipped bends counter-clockwise";
      }
    }
  }
}

TEST_F(TwoBoneIKTest, MirroredChainStillReachesAndFlipPicksTheWorldSide) {
  // Mirroring reverses the sense in which local rotations turn, while ElbowSide measures in world
  // space, so the unflipped elbow must still come out counter-clockwise.
  rig_->SetLocalScale({-1, 1, 1});
  target_->SetPosition({-1, -1});
  solver_->Solve();
  EXPECT_LT(Distance(Hand(), {-1, -1}), 0.01f);
  EXPECT_GT(ElbowSide(), 0);
}

// A figure flips by mirroring its chain root and turning the arm's flip to "not facing left":
// either way the elbow points backwards while the hand reaches forwards and down.
TEST_F(TwoBoneIKTest, FacingEitherWayKeepsTheElbowBehind) {
  for (bool facingLeft : {false, true}) {
    float facing = facingLeft ? -1.0f : 1.0f;
    rig_->SetLocalScale({facing, 1, 1});
    solver_->flip = !facingLeft;
    Vec2 goal{0.6f * facing, -1.5f};
    target_->SetPosition(goal);
    solver_->Solve();
    EXPECT_LT(Distance(Hand(), goal), 0.01f) << "facing left " << facingLeft;
    // With the shoulder at the origin, goal.x / 2 is the middle of the line to the target, and
    // multiplying by facing makes negative mean behind in both cases. Facing right, the elbow lies
    // near x = -0.25, about 0.55 behind the middle at 0.3.
    EXPECT_LT((Elbow().x - goal.x / 2) * facing, -0.1f) << "facing left " << facingLeft;
  }
}

TEST_F(TwoBoneIKTest, UnreachableTargetGivesAStraightChainTowardsIt) {
  const Vec2 goal{-30, 40};  // 50 units away, the arm is 2 long
  target_->SetPosition(goal);
  solver_->Solve();
  // The direction is (-0.6, 0.8), so the elbow belongs there and the hand at (-1.2, 1.6).
  Vec2 direction = goal.Normalized();
  EXPECT_LT(Distance(Elbow(), direction), 1e-3f);
  EXPECT_LT(Distance(Hand(), direction * 2), 1e-3f);
}

TEST_F(TwoBoneIKTest, WeightBlendsFromTheIncomingPose) {
  target_->SetPosition({0, 2});
  solver_->weight = 0;
  solver_->Solve();
  // At weight 0 the arm stays straight along x, so the next solve also starts from a shoulder at
  // 0°.
  EXPECT_LT(Distance(Hand(), {2, 0}), 1e-4f);
  solver_->weight = 0.5f;
  solver_->Solve();
  // The target at (0, 2) is exactly at full reach, which takes a shoulder at 90°; half of the way
  // from 0° is 45°.
  EXPECT_NEAR(shoulder_->rotation(), 45, 1e-3f);
}

TEST_F(TwoBoneIKTest, DegenerateChainsNeverGiveNaN) {
  struct Case {
    const char* label;
    Vec2 elbow, hand, target;
  };
  // Only finite results are required here, since some targets cannot be reached: with bones of 1
  // and 0.3 the hand gets no closer to the shoulder than 0.7, and the last target is at 0.1.
  const Case cases[] = {
      {"target on the shoulder", {1, 0}, {1, 0}, {0, 0}},
      {"zero-length upper bone", {0, 0}, {1, 0}, {0.5f, 0.5f}},
      {"zero-length lower bone", {1, 0}, {0, 0}, {0, 3}},
      {"every point on one spot", {0, 0}, {0, 0}, {0, 0}},
      {"unequal bones, target inside the fold", {1, 0}, {0.3f, 0}, {0.1f, 0}},
  };
  for (const Case& c : cases) {
    shoulder_->SetLocalRotation(0);
    elbow_->SetLocalRotation(0);
    elbow_->SetLocalPosition(c.elbow);
    hand_->SetLocalPosition(c.hand);
    target_->SetPosition(c.target);
    for (bool flip : {false, true}) {
      solver_->flip = flip;
      solver_->Solve();
      EXPECT_TRUE(std::isfinite(shoulder_->rotation()) && std::isfinite(elbow_->rotation()))
          << c.label;
      EXPECT_TRUE(Finite(Hand())) << c.label;
    }
  }
  // Comparisons with NaN are false, so ordinary range checks can let it through; once stored in a
  // rotation it would spread to the bones below.
  target_->SetPosition({NAN, 1});
  solver_->Solve();
  EXPECT_TRUE(std::isfinite(shoulder_->rotation()));
}

TEST_F(TwoBoneIKTest, ExplicitTargetAndBonesOverrideTheDefaults) {
  Transform& elsewhere = world_.CreateObject("Elsewhere").transform();
  elsewhere.SetPosition({0, 2});
  // The default target is moved out of reach, where following it would leave the hand near (1.41,
  // 1.41) and fail the check.
  target_->SetPosition({5, 5});
  solver_->target = &elsewhere;
  solver_->root = shoulder_;
  solver_->middle = elbow_;
  solver_->Solve();
  EXPECT_LT(Distance(Hand(), {0, 2}), 0.01f);
}

// The animator poses the arm hanging down every frame; its solver then reaches the target in
// the same frame, so the IK always wins over the clip.
TEST_F(TwoBoneIKTest, AnimatorSolvesAfterSampling) {
  Animator& animator = rig_->gameObject().AddComponent<Animator>();
  animator.AddLayer("Base").AddState(
      "Hang",
      AnimationClip::Looping("Hang", 1).Rotate("Shoulder", {-90}).Rotate("Shoulder/Elbow", {0}));
  target_->SetPosition({1, 1});
  // In each frame the clip turns the arm straight down, with the hand at (0, -2), so the hand is
  // at (1, 1) only if the solve follows the sampling every time.
  for (int i = 0; i < 3; ++i) {
    world_.Tick(0.02f);
    EXPECT_LT(Distance(Hand(), {1, 1}), 0.01f) << "frame " << i;
  }
  animator.SetEnabled(false);  // a solver without a running animator solves on its own
  target_->SetPosition({0, -2});
  world_.Tick(0.02f);
  EXPECT_LT(Distance(Hand(), {0, -2}), 0.01f);
}

}  // namespace
}  // namespace engine
