// The controller: knees and facing, aiming arms, the rig's states, limbs following bones and
// attaching a body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;
using content::figure::kLeftShin;
using content::figure::kLeftThigh;
using content::figure::kLeftUpperArm;
using content::figure::kRightShin;
using content::figure::kRightThigh;
using content::figure::kRightUpperArm;
// A part's position is its centre, so its joints lie half a length away along its own axis.
constexpr float kThighHalf = content::figure::kThighLength / 2;
constexpr float kShinHalf = content::figure::kShinLength / 2;

// A bone with rotation 0 points straight down, so its direction is (0, -1) turned by its rotation.
engine::Vec2 BoneDirection(engine::Transform& bone) {
  return engine::Rotate({0, -1}, bone.rotation());
}

// How far the knee sits ahead of the straight line from hip to ankle, in the facing direction.
float KneeAhead(vendle::StickmanController& figure, int thigh, int shin, float facing) {
  engine::Vec2 hip = Part(figure, thigh).position() +
                     engine::Rotate({0, kThighHalf}, Part(figure, thigh).rotation());
  // Both knee and ankle are taken from the shin, as its upper and lower end. The thigh only
  // supplies the hip.
  engine::Vec2 knee =
      Part(figure, shin).position() + engine::Rotate({0, kShinHalf}, Part(figure, shin).rotation());
  engine::Vec2 ankle =
      Part(figure, shin).position() - engine::Rotate({0, kShinHalf}, Part(figure, shin).rotation());
  engine::Vec2 leg = (ankle - hip).Normalized();
  engine::Vec2 forward{-leg.y, leg.x};  // the leg's normal towards +x when it hangs down
  // For a leg hanging down, leg is (0, -1) and forward is (1, 0). A knee 0.1 to the right of the
  // line gives 0.1 when facing right and -0.1 when facing left, so positive means bent forward
  // either way.
  return facing * Dot(knee - hip, forward);
}

TEST(StickmanController, KneesBendForwardWhicheverWayTheFigureWalks) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  figure.movementEnabled = true;
  // One figure is used throughout, so it has to turn both ways: right to left and back again.
  for (float input : {1.0f, -1.0f, 1.0f}) {
    SCOPED_TRACE(input);
    figure.inputs.input = input;
    lab.Run(1);  // turned and into the stride
    // The extremes cover both legs over the whole stretch, so a single bad frame of one knee fails
    // the test.
    float least = INFINITY, most = -INFINITY;
    lab.Run(1.5f, [&] {
      for (auto [thigh, shin] :
           {std::pair{kLeftThigh, kLeftShin}, std::pair{kRightThigh, kRightShin}}) {
        float ahead = KneeAhead(figure, thigh, shin, input);
        least = std::min(least, ahead);
        most = std::max(most, ahead);
      }
    });
    // A leg under load straightens a little past its line; a knee bent backwards sits 0.18 m
    // behind it.
    EXPECT_GT(least, -0.04f) << "a knee bent backwards";
    EXPECT_GT(most, 0.1f) << "the knees never bent";
    float heading = Torso(figure).velocity().x * input;
    EXPECT_GT(heading, 2) << "does not walk the way of its input";
  }
}

TEST(StickmanController, ArmsReachAlongTheAimFromTheWorldOrigin) {
  FigureWorld lab;
  // Standing at x 3 tells the two possible origins apart: an aim measured from the figure would
  // put the arm targets 3 units further right.
  auto& figure = lab.Spawn({3, 0});
  auto* animator = figure.animator.get();
  ASSERT_NE(animator, nullptr);
  // Of unit length, so the target 10 units along it is at (6, 8).
  engine::Vec2 aim{0.6f, 0.8f};
  struct Case {
    bool left, right;
  };
  // The order lowers arms that were raised in an earlier case, the right one first and then the
  // left, so the reset of a lowered arm is tested too.
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.left << c.right);
    figure.inputs.mouse = {aim.x, aim.y, 0};
    figure.inputs.leftArm = c.left;
    figure.inputs.rightArm = c.right;
    figure.inverted = true;  // aiming does not depend on the facing
    lab.Run(0.1f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), c.left || c.right ? 1.0f : 0.8f);
    struct Arm {
      bool raised;
      engine::TwoBoneIK* solver;
      int bone;
    };
    for (Arm arm : {Arm{c.left, figure.lArm.get(), kLeftUpperArm},
                    Arm{c.right, figure.rArm.get(), kRightUpperArm}}) {
      // The solver's first child is the target the arm reaches for. It is moved in world space
      // while the arm is raised and returns to local zero when it is lowered.
      engine::Transform& effector = *arm.solver->transform().GetChild(0);
      engine::Vec2 direction = BoneDirection(*figure.limbTargets[arm.bone]);
      if (arm.raised) {
        EXPECT_NEAR(effector.position().x, 10 * aim.x, 1e-4f);
        EXPECT_NEAR(effector.position().y, 10 * aim.y, 1e-4f);
        // A dot product of 0.995 between unit vectors allows about 6 degrees of error.
        EXPECT_GT(Dot(direction, aim), 0.995f) << "the upper arm does not point along the aim";
      } else {
        EXPECT_EQ(effector.localPosition(), engine::Vec3{});
        EXPECT_LT(direction.y, -0.8f) << "a lowered arm hangs down";
      }
    }
  }
}

TEST(StickmanController, TheRigPlaysTheStateOfTheInput) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto& animator = *figure.animator;
  struct Case {
    float input;
    bool sprint;
    const char* state;
  };
  // Half input to the left still counts as moving, and sprint without any input stays idle.
  for (Case c : {Case{1, false, "Walking"}, Case{-0.5f, true, "Running"}, Case{0, true, "Idle"}}) {
    SCOPED_TRACE(c.state);
    figure.inputs.input = c.input;
    figure.inputs.sprint = c.sprint;
    lab.Run(0.5f);
    EXPECT_EQ(animator.currentState(0), c.state);
    EXPECT_EQ(animator.currentState(1), c.state);
  }
}

TEST(StickmanController, EachLimbFollowsTheBoneOfItsName) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  figure.inputs.input = 1;
  lab.Run(0.5f);
  figure.inputs.input = 0;
  lab.Run(1);  // the rig settles
  // The loop below uses one index for limbs, bone targets and part names, so the count has to be
  // right before it starts.
  ASSERT_EQ(figure.limbs.size(), static_cast<size_t>(vendle::kLimbCount));
  for (size_t i = 0; i < figure.limbs.size(); ++i) {
    SCOPED_TRACE(content::figure::kParts[i].name);
    EXPECT_EQ(figure.limbs[i]->gameObject().name, content::figure::kParts[i].name);
    // A body's rotation can accumulate beyond a full turn, so a plain subtraction could be off by
    // whole turns.
    float off = engine::math::DeltaAngle(figure.limbs[i]->rb->rotation(),
                                         figure.limbTargets[i]->rotation());
    EXPECT_LT(std::fabs(off), 10) << "the limb does not hold its bone's angle";
  }
  EXPECT_EQ(Body(figure).head->gameObject().name, "Head");
}

TEST(StickmanController, ABodyWithMoreLimbsThanBonesIsNotCompleted) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  // Leaves fewer bone targets than the body has limbs, then attaches the same body again. The
  // attachment has to stop at the ninth limb, so that each limb it keeps has a bone to follow.
  figure.limbTargets.resize(9);
  figure.SetRagdoll(figure.rag.get());
  EXPECT_TRUE(lab.world.log().Contains(engine::LogLevel::kError, "more limbs"));
  EXPECT_EQ(figure.limbs.size(), 9u);
  figure.inputs.input = 1;
  lab.Run(1);  // keeps running with the limbs it has
}

TEST(StickmanController, AttachesNothingWithoutABody) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  lab.world.Destroy(Body(figure).gameObject());
  lab.Run(0.02f);
  // The input comes only after the body is gone, so no earlier walk can have set the running flag
  // checked below.
  figure.inputs.input = 1;
  lab.Run(0.2f);
  EXPECT_FALSE(figure.rag);
  EXPECT_FALSE(figure.running) << "the after-frame update runs without a body";
}

}  // namespace
