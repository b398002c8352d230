/*
 * Checks hinge, fixed and relative joints through what they do to bodies: when they break, where
 * limits stop them, how motors turn them and whether anchors stay together. Tests place bodies,
 * attach a joint to one of them, optionally name a connected body and then step the world. A joint
 * without a connected body holds its object to a fixed point in the world. Break events are
 * observed through Recorder components, which append a line with the object's name to a log owned
 * by the test. As a step is 0.02 s, expected angles follow from speed times steps.
 */
#include <cmath>
#include <ostream>

#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

// A 1 kg box hangs from a hinge at its centre: the hinge carries 9.81 N.
struct BreakCase {
  const char* name;
  // The joint breaks when the load exceeds this: 9.81 breaks a hinge set to 5 and not one set to
  // 20. Zero breaks even without a load, and infinity holds under a load of 1000.
  float breakForce;
  Vec2 gravity;
  bool breaks;
};
void PrintTo(const BreakCase& c, std::ostream* out) {
  *out << c.name;
}

class BreakForceTest : public PhysicsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakForceTest, BreaksAfterTheFirstStepOrNever) {
  const BreakCase& c = GetParam();
  physics.SetGravity(c.gravity);
  Rigidbody2D& box = BodyBox("Box", {0, 5});
  std::vector<std::string> log;
  box.gameObject().AddComponent<Recorder>(log);
  HingeJoint2D& hinge = box.gameObject().AddComponent<HingeJoint2D>();
  hinge.breakForce = c.breakForce;

  Step();
  // The outcome must be settled after a single step. The 50 steps that follow show that a joint
  // that held keeps holding.
  EXPECT_EQ(!log.empty(), c.breaks);
  Step(50);
  if (c.breaks) {
    // Comparing the whole log also proves that the event arrives just once, and the next line that
    // the broken joint component is gone.
    EXPECT_EQ(log, std::vector<std::string>{"JointBreak:Box"});
    EXPECT_EQ(box.GetComponent<HingeJoint2D>(), nullptr);
    if (c.gravity.y < 0) {
      EXPECT_LT(box.position().y, 4.0f) << "a freed box falls";
    }
  } else {
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(box.position().y, 5.0f, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakForceTest,
    ::testing::Values(BreakCase{"ZeroWithoutLoad", 0, {0, 0}, true},
                      BreakCase{"ZeroWithLoad", 0, {0, -9.81f}, true},
                      BreakCase{"InfiniteUnderHeavyLoad", INFINITY, {0, -1000}, false},
                      BreakCase{"LoadAboveForce", 5, {0, -9.81f}, true},
                      BreakCase{"LoadBelowForce", 20, {0, -9.81f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, BreakForceSetOnALiveJointActsFromTheNextStep) {
  Rigidbody2D& box = BodyBox("Box", {0, 5});
  std::vector<std::string> log;
  box.gameObject().AddComponent<Recorder>(log);
  HingeJoint2D& hinge = box.gameObject().AddComponent<HingeJoint2D>();
  Step(5);
  hinge.breakForce = 0;
  // Assigning the field has no immediate effect; the value is looked at when the world steps.
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"JointBreak:Box"});
}

TEST_F(JointTest, BreakIsDeliveredToEveryComponentOfTheJointObjectOnly) {
  Rigidbody2D& upper = BodyBox("Upper", {0, 5}, {1, 1}, RigidbodyType2D::Static);
  Rigidbody2D& lower = BodyBox("Lower", {0, 3});
  std::vector<std::string> upperLog, lowerLog;
  upper.gameObject().AddComponent<Recorder>(upperLog);
  // Two recorders share one log, so an event that reached just the first component would leave one
  // entry instead of two.
  lower.gameObject().AddComponent<Recorder>(lowerLog);
  lower.gameObject().AddComponent<Recorder>(lowerLog);
  HingeJoint2D& hinge = lower.gameObject().AddComponent<HingeJoint2D>();
  hinge.SetConnectedBody(&upper);
  // The anchor is in the lower box's own space, which puts the hinge at (0, 4), halfway between
  // the two centres.
  hinge.anchor = {0, 1};
  hinge.breakForce = 0;
  Step();
  EXPECT_EQ(lowerLog, (std::vector<std::string>{"JointBreak:Lower", "JointBreak:Lower"}));
  EXPECT_TRUE(upperLog.empty());
}

TEST_F(JointTest, HingeAngleIsCounterClockwisePositiveFromTheAngleAtCreation) {
  physics.SetGravity({0, 0});
  Rigidbody2D& bar = BodyBox("Bar", {3, 2}, {2, 0.2f});
  bar.transform().SetRotation(50);
  HingeJoint2D& hinge = bar.gameObject().AddComponent<HingeJoint2D>();
  Step();
  // The bar is already turned by 50 degrees, yet the joint angle starts from 0, because it is
  // measured from the pose at creation.
  EXPECT_NEAR(hinge.jointAngle(), 0, 1e-3f);
  bar.SetAngularDrag(0);
  bar.SetAngularVelocity(90);
  Step(25);  // half a second
  EXPECT_NEAR(hinge.jointAngle(), 45, 0.5f);
  // Half a second at 90 degrees per second adds 45 to the starting 50.
  EXPECT_NEAR(bar.rotation(), 95, 0.5f);
  EXPECT_NEAR(bar.position().x, 3, 1e-3f) << "pinned at its own origin";
  EXPECT_NEAR(bar.position().y, 2, 1e-3f);
}

struct LimitCase {
  const char* name;
  JointAngleLimits2D limits;
  float spin;  // degrees per second
  // Expected joint angle in degrees, counted from the starting pose and not from the world's axes.
  float stopsAt;
};
void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class HingeLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, StopsAtTheLimitInTheDirectionOfTurn) {
  const LimitCase& c = GetParam();
  physics.SetGravity({0, 0});
  Rigidbody2D& bar = BodyBox("Bar", {0, 0}, {2, 0.2f});
  bar.transform().SetRotation(-70);  // limits count from here
  HingeJoint2D& hinge = bar.gameObject().AddComponent<HingeJoint2D>();
  hinge.SetLimits(c.limits);
  hinge.SetUseLimits(true);
  Step();
  bar.SetAngularVelocity(c.spin);
  // Two seconds are enough to reach the stop: unhindered, the slowest case would turn by 120
  // degrees.
  Step(100);
  // Box2D lets a limit give by its angular slop of 2 degrees.
  EXPECT_NEAR(hinge.jointAngle(), c.stopsAt, 2.5f);
  // The body's own angle includes the starting turn, so a stop at 30 reads -40 here.
  EXPECT_NEAR(bar.rotation(), -70 + c.stopsAt, 2.5f);
}

// The last case gives its limits in reverse and its range, -180 to -15, does not contain the
// starting angle 0. The hinge has to end at -15, the nearer end, although the spin points away
// from it.
INSTANTIATE_TEST_SUITE_P(
    Table, HingeLimitTest,
    ::testing::Values(LimitCase{"UpperWhenTurningLeft", {-10, 30}, 120, 30},
                      LimitCase{"LowerWhenTurningRight", {-10, 30}, -120, -10},
                      LimitCase{"SwappedLimitsMakeTheSameRange", {30, -10}, -120, -10},
                      LimitCase{"MirroredHipLimits", {-15, -180}, 60, -15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, LimitsChangedOnALiveHingeApply) {
  physics.SetGravity({0, 0});
  Rigidbody2D& bar = BodyBox("Bar", {0, 0}, {2, 0.2f});
  HingeJoint2D& hinge = bar.gameObject().AddComponent<HingeJoint2D>();
  Step();
  // The step above made the joint live without limits, so these calls have to change an existing
  // joint. Unlimited, the bar would turn 80 degrees in the 20 steps.
  hinge.SetLimits({-5, 5});
  hinge.SetUseLimits(true);
  bar.SetAngularVelocity(200);
  Step(20);
  EXPECT_NEAR(hinge.jointAngle(), 5, 1.0f);
}

TEST_F(JointTest, MotorTurnsAWheelAtItsSpeed) {
  Ground();
  GameObject& wheel = world.CreateObject("Wheel");
  wheel.transform().SetPosition({0, 3});
  wheel.AddComponent<CircleCollider2D>().SetRadius(0.5f);
  Rigidbody2D& body = wheel.AddComponent<Rigidbody2D>();
  HingeJoint2D& axle = wheel.AddComponent<HingeJoint2D>();
  axle.SetMotor({90, 1000});
  axle.SetUseMotor(true);
  Step(50);  // one second
  EXPECT_NEAR(axle.jointSpeed(), 90, 1);
  EXPECT_NEAR(body.angularVelocity(), 90, 1);
  EXPECT_NEAR(body.rotation(), 90, 3);

  // Reversing the motor on a running joint for the same time must bring the wheel back to about 0.
  axle.SetMotor({-90, 1000});
  Step(50);
  EXPECT_NEAR(body.rotation(), 0, 5);
}

TEST_F(JointTest, HingeBetweenTwoBodiesKeepsTheAnchorsTogether) {
  Rigidbody2D& top = BodyBox("Top", {0, 5}, {0.2f, 1}, RigidbodyType2D::Static);
  Rigidbody2D& arm = BodyBox("Arm", {0, 4}, {0.2f, 1});
  HingeJoint2D& shoulder = arm.gameObject().AddComponent<HingeJoint2D>();
  shoulder.anchor = {0, 0.5f};
  shoulder.SetConnectedBody(&top);
  // The sideways push makes the arm swing, so the anchors are tested under motion and not only at
  // rest.
  arm.SetVelocity({3, 0});
  Step(100);
  // Turns the local anchor by the arm's rotation and adds the arm's position to get the joint's
  // place in the world.
  Vec2 joint = arm.position() + Rotate({0, 0.5f}, arm.rotation());
  EXPECT_NEAR(Distance(joint, {0, 4.5f}), 0, 0.02f);
  // The test never sets this value. The joint lies at (0, 4.5) and the top's centre at (0, 5), so
  // it must come out as -0.5.
  EXPECT_NEAR(shoulder.connectedAnchor.y, -0.5f, 1e-4f) << "derived in the top's own space";
}

TEST_F(JointTest, FixedJointWeldsTwoBodies) {
  Rigidbody2D& a = BodyBox("A", {0, 5});
  Rigidbody2D& b = BodyBox("B", {1, 5});
  b.transform().SetRotation(20);
  b.gameObject().AddComponent<FixedJoint2D>().SetConnectedBody(&a);
  a.SetAngularVelocity(100);
  Step(30);
  EXPECT_NEAR(b.rotation() - a.rotation(), 20, 0.5f);
  // Turning the distance back by a's rotation expresses b's place in a's frame, where a weld keeps
  // it at (1, 0) however the pair spins or falls.
  Vec2 localB = Rotate(b.position() - a.position(), -a.rotation());
  EXPECT_NEAR(localB.x, 1, 0.01f);
  EXPECT_NEAR(localB.y, 0, 0.01f);
}

TEST_F(JointTest, RelativeJointHoldsTheOffsetAndLetsGoWhenDisabled) {
  Rigidbody2D& hand = BodyBox("Hand", {0, 5}, {0.3f, 0.3f}, RigidbodyType2D::Kinematic);
  Rigidbody2D& crate = BodyBox("Crate", {1, 5});
  RelativeJoint2D& grip = crate.gameObject().AddComponent<RelativeJoint2D>();
  grip.SetConnectedBody(&hand);
  Step();
  // The offset is taken from the poses: crate at 1 minus hand at 0.
  EXPECT_NEAR(grip.linearOffset().x, 1, 1e-4f);

  for (int i = 0; i < 100; ++i) {
    // The target moves 0.03 per step, or 1.5 units per second, and a kinematic hand reaches it
    // without being pulled down by the crate.
    hand.MovePosition({i * 0.03f, 5});
    Step();
  }
  EXPECT_NEAR(crate.position().x - hand.position().x, 1, 0.1f) << "follows the hand";
  EXPECT_NEAR(crate.position().y, 5, 0.1f) << "held against gravity";

  grip.SetEnabled(false);
  // Half a second of free fall is about 1.2 units, enough to pass below 4 from a height of 5.
  Step(25);
  EXPECT_LT(crate.position().y, 4) << "falls once let go";
}

TEST_F(JointTest, RelativeJointTakesANewConnectedBodyAtRunTime) {
  physics.SetGravity({0, 0});
  Rigidbody2D& first = BodyBox("First", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  Rigidbody2D& second = BodyBox("Second", {10, 0}, {1, 1}, RigidbodyType2D::Kinematic);
  Rigidbody2D& held = BodyBox("Held", {1, 0});
  RelativeJoint2D& grip = held.gameObject().AddComponent<RelativeJoint2D>();
  grip.SetConnectedBody(&first);
  Step();
  grip.SetConnectedBody(&second);
  // 1 - 10 = -9, available before the next step. Keeping the old offset of 1 would drag the box
  // across to the second body.
  EXPECT_NEAR(grip.linearOffset().x, -9, 1e-3f) << "offset to the new body, from the poses";
  second.MovePosition({12, 0});
  Step(50);
  // The second body ends at 12, and 12 - 9 = 3.
  EXPECT_NEAR(held.position().x, 3, 0.1f);
}

TEST_F(JointTest, JointWaitsForItsBodyAndDiesWithItsConnectedBody) {
  Rigidbody2D& anchor = BodyBox("Anchor", {0, 5}, {1, 1}, RigidbodyType2D::Static);
  GameObject& lamp = Box("Lamp", {0, 3});
  HingeJoint2D& hinge = lamp.AddComponent<HingeJoint2D>();  // before its body
  // Two units above the lamp's centre at 3 is the anchor body's centre at 5, so the lamp hangs
  // straight down and stays at 3 while it is held.
  hinge.anchor = {0, 2};
  hinge.SetConnectedBody(&anchor);
  Rigidbody2D& body = lamp.AddComponent<Rigidbody2D>();
  Step(20);
  EXPECT_NEAR(body.position().y, 3, 0.01f) << "held once the body exists";

  // The hinge loses its connected body here. Falling back to a joint with the world would keep the
  // lamp at 3 instead of letting it drop.
  world.Destroy(anchor.gameObject());
  Step(25);
  EXPECT_LT(body.position().y, 2) << "no longer held, and not pinned to the world either";
}

TEST_F(JointTest, ChainOfElevenBoxesHangsForTenSecondsWithoutComingApart) {
  std::vector<Rigidbody2D*> links;
  for (int i = 0; i < 11; ++i) {
    Rigidbody2D& link = BodyBox("Link" + std::to_string(i), {0.5f * i, 10}, {0.5f, 0.2f});
    HingeJoint2D& hinge = link.gameObject().AddComponent<HingeJoint2D>();
    // Links are 0.5 long and 0.5 apart, so each left end meets the right end of the link before
    // it. The first link has no predecessor and is hinged to the world.
    hinge.anchor = {-0.25f, 0};
    hinge.breakForce = 5000;
    if (i > 0) hinge.SetConnectedBody(links.back());
    links.push_back(&link);
  }
  Step(500);
  for (size_t i = 0; i < links.size(); ++i) {
    Vec2 p = links[i]->position();
    // A diverging simulation shows up as infinite or NaN positions, which are checked before the
    // distances below use them.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
    ASSERT_NE(links[i]->GetComponent<HingeJoint2D>(), nullptr) << i;
    if (i == 0) continue;
    Vec2 joint = p + Rotate({-0.25f, 0}, links[i]->rotation());
    Vec2 previousEnd = links[i - 1]->position() + Rotate({0.25f, 0}, links[i - 1]->rotation());
    // Both points are the same joint seen from its two links; the gap between them is how far the
    // chain has come apart.
    EXPECT_LT(Distance(joint, previousEnd), 0.05f) << i;
  }
  EXPECT_LT(links.back()->position().y, 9.0f) << "the free end swung down";
}

}  // namespace
}  // namespace engine::testing
