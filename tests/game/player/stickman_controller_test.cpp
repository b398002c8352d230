// The controller's rules: facing, arms, animation parameters, attaching a body and the limp
// switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "game/player/keep_upright.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;
using content::figure::kLeftUpperArm;
using content::figure::kRightUpperArm;

engine::Vec2 BoneDirection(engine::Transform& bone) {
  return engine::Rotate({0, -1}, bone.rotation());
}

TEST(StickmanController, FacingFlipsChainsAndHipLimits) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  // The class defaults, mirrored to -15 and -180 when facing left.
  figure.legMinAngle = 15;
  figure.legMaxAngle = 180;
  struct Step {
    float input;
    bool inverted;
  };
  for (Step step :
       {Step{-1, true}, Step{0, true}, Step{0.4f, false}, Step{0, false}, Step{-0.2f, true}}) {
    SCOPED_TRACE(step.input);
    figure.input = step.input;
    lab.Run(0.04f);
    float s = step.inverted ? -1.0f : 1.0f;
    EXPECT_EQ(figure.inverted, step.inverted);
    EXPECT_EQ(figure.iklegs->localScale(), (engine::Vec3{s, 1, 1}));
    EXPECT_EQ(figure.ikarms->localScale(), (engine::Vec3{s, 1, 1}));
    EXPECT_EQ(figure.lLeg->flip, step.inverted);
    EXPECT_EQ(figure.rLeg->flip, step.inverted);
    EXPECT_EQ(figure.lArm->flip, !step.inverted);
    EXPECT_EQ(figure.rArm->flip, !step.inverted);
    for (auto* hinge : {Body(figure).lLegHinge.get(), Body(figure).rLegHinge.get()}) {
      EXPECT_EQ(hinge->limits().min, 15 * s);
      EXPECT_EQ(hinge->limits().max, 180 * s);
    }
    EXPECT_EQ(figure.running, step.input != 0);
    EXPECT_FLOAT_EQ(figure.speed, std::fabs(step.input));
  }
}

TEST(StickmanController, ArmsReachAlongTheAimFromTheWorldOrigin) {
  FigureWorld lab;
  auto& figure = lab.Spawn({3, 0});
  auto* animator = figure.animator.get();
  ASSERT_NE(animator, nullptr);
  engine::Vec2 aim{0.6f, 0.8f};
  struct Case {
    bool left, right;
  };
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.left << c.right);
    figure.mouse = {aim.x, aim.y, 0};
    figure.leftArm = c.left;
    figure.rightArm = c.right;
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
      engine::Transform& effector = *arm.solver->transform().GetChild(0);
      engine::Vec2 direction = BoneDirection(*figure.limbTargets[arm.bone]);
      if (arm.raised) {
        EXPECT_NEAR(effector.position().x, 10 * aim.x, 1e-4f);
        EXPECT_NEAR(effector.position().y, 10 * aim.y, 1e-4f);
        EXPECT_GT(Dot(direction, aim), 0.995f) << "the upper arm does not point along the aim";
      } else {
        EXPECT_EQ(effector.localPosition(), engine::Vec3{});
        EXPECT_LT(direction.y, -0.8f) << "a lowered arm hangs down";
      }
    }
  }
}

TEST(StickmanController, AnimationParametersFollowTheInput) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto& animator = *figure.animator;
  struct Case {
    float input;
    bool sprint;
    bool walking, running;
    const char* state;
  };
  for (Case c : {Case{1, false, true, false, "Walking"}, Case{-0.5f, true, false, true, "Running"},
                 Case{0, true, false, false, "Idle"}}) {
    SCOPED_TRACE(c.state);
    figure.input = c.input;
    figure.sprint = c.sprint;
    lab.Run(0.5f);
    EXPECT_EQ(animator.GetBool("Walking"), c.walking);
    EXPECT_EQ(animator.GetBool("Running"), c.running);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), std::fabs(c.input) * figure.animSpeed);
    EXPECT_EQ(animator.currentState(0), c.state);
    EXPECT_EQ(animator.currentState(1), c.state);
  }
}

TEST(StickmanController, EachLimbCopiesTheBoneAtItsIndex) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  figure.input = 1;
  lab.Run(0.5f);
  figure.input = 0;
  lab.Run(0.5f);  // the rig settles; the limbs read last frame's bones
  ASSERT_EQ(figure.limbs.size(), static_cast<size_t>(content::figure::kLimbCount));
  EXPECT_EQ(Body(figure).limbs.size(), figure.limbs.size());
  for (size_t i = 0; i < figure.limbs.size(); ++i) {
    EXPECT_EQ(figure.limbs[i]->target.get(), figure.limbTargets[i].get());
    EXPECT_EQ(figure.limbs[i]->gameObject().name, content::figure::kParts[i].name);
    float bone = std::fmod(figure.limbTargets[i]->rotation() + 360.0f, 360.0f);
    EXPECT_NEAR(figure.limbs[i]->targetRotation, bone, 1e-3f);
    EXPECT_GE(figure.limbs[i]->targetRotation, 0);
    EXPECT_LT(figure.limbs[i]->targetRotation, 360);
  }
  EXPECT_EQ(Body(figure).head->gameObject().name, "Head");
}

TEST(StickmanController, ABodyWithMoreLimbsThanBonesIsNotCompleted) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  figure.limbTargets.resize(9);
  figure.SetRagdoll(figure.rag.get());
  EXPECT_TRUE(lab.world.log().Contains(engine::LogLevel::kError, "more limbs"));
  EXPECT_EQ(figure.limbs.size(), 9u);
  figure.input = 1;
  lab.Run(1);  // keeps running with the limbs it has
}

TEST(StickmanController, LimpSwitchSlackensPosingAndSupport) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto* upright = Body(figure).gameObject().GetComponentInChildren<vendle::KeepUpright>();
  ASSERT_NE(upright, nullptr);
  for (bool limp : {true, true, false, true, false, false}) {
    figure.Ragdoll(limp);
    for (const auto& limb : figure.limbs) EXPECT_EQ(limb->enabled(), !limp);
    EXPECT_EQ(upright->enabled(), !limp);
    lab.Run(0.1f);
  }
}

TEST(StickmanController, AttachesNothingWithoutABody) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  lab.world.Destroy(Body(figure).gameObject());
  lab.Run(0.02f);
  figure.input = 1;
  lab.Run(0.2f);
  EXPECT_FALSE(figure.rag);
  EXPECT_FALSE(figure.running) << "the after-frame update runs without a body";
}

}  // namespace
