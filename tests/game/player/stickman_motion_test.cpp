// The figure on flat ground: standing, walking, running, stopping, turning, going limp and
// getting up, landing and jumping, explosions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/two_bone_ik.h"
#include "game/player/character_controller2d.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;
using content::figure::kHead;
using content::figure::kLeftShin;
using content::figure::kLeftThigh;
using content::figure::kPelvis;
using content::figure::kRightShin;
using content::figure::kRightThigh;
using content::figure::kTorsoCenterY;

// What happened to a figure over a run.
struct Track {
  float maxTilt = 0;
  // The infinities let the first sample set both bounds. A Track that is never sampled keeps them,
  // so sample before checking.
  float minTorsoY = INFINITY;
  float maxTorsoY = -INFINITY;
  bool headBelowPelvis = false;

  // Call it once per frame from the run's callback. Results accumulate over several runs, so use a
  // new Track for a stretch that is judged on its own.
  void Sample(vendle::StickmanController& figure) {
    maxTilt = std::max(maxTilt, Tilt(figure));
    float y = Torso(figure).position().y;
    minTorsoY = std::min(minTorsoY, y);
    maxTorsoY = std::max(maxTorsoY, y);
    // Stays true once set: a single frame upside down is enough.
    headBelowPelvis |= Part(figure, kHead).position().y < Part(figure, kPelvis).position().y;
  }
};

// Reads the end of the leg's two-bone solver, not the shin's rigidbody, so it tells where the rig
// puts the foot.
float FootX(const engine::TwoBoneIK* leg) {
  return leg->end->position().x;
}

TEST(StickmanMotion, StandsStillForAMinute) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  Track track;
  engine::Vec2 settled;
  float drift = 0;
  lab.Run(2, [&] { track.Sample(figure); });
  // Drift is measured from here, after two seconds of settling. The tilt and height of those first
  // seconds still count through the track.
  settled = Torso(figure).position();
  std::vector<float> angles(figure.limbs.size());
  float shake = 0;  // the largest turn of any limb from one frame to the next
  lab.Run(58, [&] {
    track.Sample(figure);
    // Keeps the largest distance, so a figure that creeps away and comes back is caught too.
    drift = std::max(drift, Distance(Torso(figure).position(), settled));
    for (size_t i = 0; i < angles.size(); ++i) {
      float angle = figure.limbs[i]->rb->rotation();
      // The stored angles start at 0, so the first difference would be the limb's whole angle. The
      // time check lets the first frames fill them before any shake is counted.
      if (lab.world.time().time > 2.1) shake = std::max(shake, std::fabs(angle - angles[i]));
      angles[i] = angle;
    }
    for (const auto& limb : figure.limbs) {
      // An ASSERT inside a lambda returns from the lambda only. The failure is recorded, but the
      // run goes on to its end.
      ASSERT_LT(std::fabs(limb->rb->position().x), 2.0f);
      ASSERT_GT(limb->rb->position().y, -0.1f);
    }
  });
  EXPECT_LT(track.maxTilt, 20);
  EXPECT_FALSE(track.headBelowPelvis);
  EXPECT_EQ(JointCount(figure), kBodyJoints);
  EXPECT_LT(drift, 0.02f) << "a standing figure creeps";
  EXPECT_LT(shake, 0.2f) << "a standing figure jitters";
  EXPECT_GT(track.minTorsoY, kTorsoCenterY - 0.25f);
}

// Mean horizontal speed of the torso over the last `measure` seconds of `seconds` of input.
float WalkSpeed(FigureWorld& lab, vendle::StickmanController& figure, float input, bool sprint,
                float seconds, Track& track, int& footSwaps) {
  // The first 2 seconds get the figure up to speed and are left out of the mean, so `seconds` must
  // be more than 2. With 10, the distance of the last 8 seconds is divided by 8. The result is
  // negative for a walk to the left. Foot swaps are added to the caller's count, which should
  // start at 0, and are counted only in the measured part.
  figure.movementEnabled = true;
  figure.inputs.input = input;
  figure.inputs.sprint = sprint;
  lab.Run(2, [&] { track.Sample(figure); });
  float startX = Torso(figure).position().x;
  bool leftAhead = FootX(figure.lLeg.get()) > FootX(figure.rLeg.get());
  lab.Run(seconds - 2, [&] {
    track.Sample(figure);
    bool ahead = FootX(figure.lLeg.get()) > FootX(figure.rLeg.get());
    // A swap is a change of which foot is further right, so one full stride gives two.
    if (ahead != leftAhead) ++footSwaps;
    leftAhead = ahead;
  });
  return (Torso(figure).position().x - startX) / (seconds - 2);
}

TEST(StickmanMotion, WalksAndRunsRightAtItsPace) {
  float speeds[2] = {};
  for (bool sprint : {false, true}) {
    SCOPED_TRACE(sprint ? "run" : "walk");
    FigureWorld lab;
    auto& figure = lab.Spawn();
    Track track;
    int swaps = 0;
    float drive = sprint ? figure.runSpeed : figure.walkSpeed;
    float speed = WalkSpeed(lab, figure, 1, sprint, 10, track, swaps);
    // The pace should be ten times the configured speed value, give or take a tenth of that.
    EXPECT_NEAR(speed, 10 * drive, 0.1f * 10 * drive);
    EXPECT_GE(swaps, 8) << "the legs do not alternate";
    EXPECT_LT(track.maxTilt, 25);
    EXPECT_FALSE(track.headBelowPelvis);
    EXPECT_GT(track.minTorsoY, kTorsoCenterY - 0.35f);
    EXPECT_EQ(JointCount(figure), kBodyJoints);
    EXPECT_FALSE(figure.inverted);
    // The bool serves as the index: 0 holds the walk and 1 the run, compared once both are done.
    speeds[sprint] = speed;
  }
  EXPECT_GT(speeds[1], 1.3f * speeds[0]);
}

TEST(StickmanMotion, StopsWhenTheInputEndsAndKeepsFacing) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  Track track;
  int swaps = 0;
  // Used only to get the figure walking left, so the speed it returns is ignored.
  WalkSpeed(lab, figure, -1, false, 4, track, swaps);
  ASSERT_TRUE(figure.inverted);
  figure.inputs.input = 0;
  lab.Run(1);
  EXPECT_LT(std::fabs(Torso(figure).velocity().x), 0.2f);
  EXPECT_TRUE(figure.inverted);
  EXPECT_FALSE(figure.running);
  // After a second to come to rest, the position is held against this one for two more, which
  // shows a slow slide that a single speed reading could miss.
  float x = Torso(figure).position().x;
  lab.Run(2, [&] { track.Sample(figure); });
  EXPECT_NEAR(Torso(figure).position().x, x, 0.1f);
  EXPECT_LT(track.maxTilt, 20);
}

TEST(StickmanMotion, LimpCollapsesAndGetsUpAgain) {
  // How the limp figure ends up before it gets up.
  enum class Fall { kSlump, kOnItsFace, kUpsideDown };
  for (Fall fall : {Fall::kSlump, Fall::kOnItsFace, Fall::kUpsideDown}) {
    SCOPED_TRACE(static_cast<int>(fall));
    FigureWorld lab;
    auto& figure = lab.Spawn();
    lab.Run(1);
    figure.inputs.ragdoll = true;
    if (fall == Fall::kOnItsFace) {
      // A push to the right at head height tips the figure over instead of letting it sink down.
      Part(figure, kHead).AddForce({0.6f, 0}, engine::ForceMode2D::Impulse);
    }
    lab.Run(3, [&] {
      // Turning the torso over its head leaves its accumulated rotation past half a turn.
      if (fall == Fall::kUpsideDown && Torso(figure).rotation() < 191) Torso(figure).AddTorque(12);
    });
    if (fall == Fall::kUpsideDown) {
      // The torque ends once the torso has passed 191 degrees, and the body may roll back a little
      // afterwards. This makes sure it is still turned over when it has to get up.
      ASSERT_GT(Torso(figure).rotation(), 150);
    }
    EXPECT_LT(Torso(figure).position().y, 0.6f) << "limp, the figure should lie on the ground";

    // Taken before the figure gets up. The height limit is one unit above this or the standing
    // height, whichever is greater.
    float lyingY = Torso(figure).position().y;
    figure.inputs.ragdoll = false;
    // A new track, so that only the getting up is judged and not the fall before it.
    Track track;
    lab.Run(3, [&] { track.Sample(figure); });
    EXPECT_LT(track.maxTorsoY, std::max(lyingY, kTorsoCenterY) + 1.0f) << "thrown up by getting up";
    EXPECT_GT(Torso(figure).position().y, kTorsoCenterY - 0.25f) << "not standing after 3 s";
    EXPECT_LT(Tilt(figure), 20);
    EXPECT_EQ(JointCount(figure), kBodyJoints);
  }
}

// A walk keeps the foot behind the body low (the knee leads the swing); a run kicks it up.
TEST(StickmanMotion, TheWalkKeepsTheBackFootLowTheRunKicksItUp) {
  struct Case {
    bool sprint;
    float lowest, highest;  // the bounds of the back foot's highest point above the ground
  };
  for (Case c : {Case{false, 0.05f, 0.25f}, Case{true, 0.5f, 1.0f}}) {
    SCOPED_TRACE(c.sprint ? "run" : "walk");
    FigureWorld lab;
    auto& figure = lab.Spawn();
    figure.movementEnabled = true;
    figure.inputs.input = 1;
    figure.inputs.sprint = c.sprint;
    lab.Run(2);
    // The highest point of either foot while it is behind the pelvis. The figure walks right, so
    // behind means a smaller x, and a foot in front is ignored however high it swings.
    float behind = 0;
    lab.Run(3, [&] {
      float hipX = Part(figure, kPelvis).position().x;
      for (int shin : {kLeftShin, kRightShin}) {
        engine::Rigidbody2D& part = Part(figure, shin);
        // The foot is the lower end of the shin, half a length below its centre along the shin's
        // own axis.
        engine::Vec2 foot = part.position() -
                            engine::Rotate({0, content::figure::kShinLength / 2}, part.rotation());
        if (foot.x < hipX) behind = std::max(behind, foot.y);
      }
    });
    EXPECT_GT(behind, c.lowest);
    EXPECT_LT(behind, c.highest);
  }
}

// Going limp, a figure topples the way it faces (or keeps walking) and lies down at length,
// instead of dropping straight down into a heap with its legs split.
TEST(StickmanMotion, ALimpFigureTopplesAndLiesAtLength) {
  struct Case {
    const char* name;
    float walk;  // input before going limp
    float held;  // input while limp: the ground mover still drives the body
  };
  // An input of 0.01 is there for its sign, which gives the figure a side to face, and it then has
  // a second without input to stand still. In the last case the input stays on through the fall.
  for (Case c :
       {Case{"facing right", 0.01f, 0}, Case{"facing left", -0.01f, 0}, Case{"walking on", 1, 1}}) {
    SCOPED_TRACE(c.name);
    FigureWorld lab;
    auto& figure = lab.Spawn();
    figure.movementEnabled = true;
    figure.inputs.input = c.walk;
    lab.Run(2);
    figure.inputs.input = c.held;
    if (c.held == 0) lab.Run(1);  // comes to a stand
    // Multiplying by this sign turns distances to the left positive, so the same limits serve both
    // directions.
    float way = c.walk > 0 ? 1.0f : -1.0f;
    float headX = Part(figure, kHead).position().x;
    figure.inputs.ragdoll = true;
    lab.Run(3);
    EXPECT_LT(Torso(figure).position().y, 0.45f) << "not lying";
    // Two things are checked: that the head lies beyond the pelvis, and that it has moved from
    // where it was before the fall. A heap on the spot fails the second.
    float reach = way * (Part(figure, kHead).position().x - Part(figure, kPelvis).position().x);
    EXPECT_GT(reach, 0.3f) << "did not topple head first the way it went";
    EXPECT_GT(way * (Part(figure, kHead).position().x - headX), 0.6f) << "dropped straight down";
    // Accumulated rotations can differ by whole turns. The remainder brings the difference into
    // -180 to 180, so 350 degrees counts as -10.
    float thighs = std::remainder(
        Part(figure, kLeftThigh).rotation() - Part(figure, kRightThigh).rotation(), 360.0f);
    EXPECT_LT(std::fabs(thighs), 60) << "lies in the splits";
  }
}

TEST(StickmanMotion, HardMovesBreakNoJoint) {
  enum class Move { kDrop2m, kJump, kTurnAtARun };
  for (Move move : {Move::kDrop2m, Move::kJump, Move::kTurnAtARun}) {
    SCOPED_TRACE(static_cast<int>(move));
    FigureWorld lab;
    // Only the drop starts in the air, 2 units up. The other moves start on the ground.
    auto& figure = lab.Spawn({0, move == Move::kDrop2m ? 2.0f : 0.0f});
    figure.movementEnabled = true;
    int landings = 0;
    // Added before the first tick, so the landing that ends the drop is counted.
    Body(figure).characterController->OnLandEvent.Add([&] { ++landings; });
    Track track;
    switch (move) {
      case Move::kDrop2m:
        lab.Run(3, [&] { track.Sample(figure); });
        EXPECT_GE(landings, 1);
        break;
      case Move::kJump: {
        lab.Run(1);
        // The player's jump: one step of the same upward force on every limb.
        float jumpForce = 1770 * content::figure::TotalMass() / 66.6f;
        // The force grows with the figure's total mass, so a change of mass leaves the jump's
        // acceleration as it was: a figure of mass 33.3 would get 885 per limb instead of 1770.
        for (const auto& limb : figure.limbs) limb->rb->AddForce({0, jumpForce});
        lab.Run(3, [&] { track.Sample(figure); });
        EXPECT_GT(track.maxTorsoY, kTorsoCenterY + 0.5f) << "the jump did not lift off";
        break;
      }
      // Reverses at full run without a stop. Three seconds later the torso must be moving left at
      // more than 2 units a second.
      case Move::kTurnAtARun:
        figure.inputs.sprint = true;
        figure.inputs.input = 1;
        lab.Run(3);
        figure.inputs.input = -1;
        lab.Run(3, [&] { track.Sample(figure); });
        EXPECT_LT(Torso(figure).velocity().x, -2.0f);
        break;
    }
    EXPECT_EQ(JointCount(figure), kBodyJoints);
    // Only the end is judged here: the figure may lean during the move but has to be upright again
    // afterwards.
    EXPECT_LT(Tilt(figure), 20) << "did not end on its feet";
  }
}

}  // namespace
