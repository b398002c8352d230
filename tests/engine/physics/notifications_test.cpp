/*
 * Checks which physics notifications reach components, and in what order, when bodies touch, part,
 * are removed or change between trigger and solid. The scenes come from the PhysicsTest helpers,
 * and time moves on only through Step(). A Recorder turns callbacks into text lines that are
 * compared with an expected log, while TouchList, Destroyer and a local probe act on the callbacks
 * themselves. Exact logs are compared right after the steps that fill them, because further steps
 * would add more Stay lines.
 */
#include <algorithm>
#include <functional>
#include <ostream>

#include "engine/physics/hinge_joint2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using NotificationTest = PhysicsTest;

// Works on its own copy, so the caller's log stays whole. Searching backwards from position 0 can
// match only at the start of a line, which makes the test a "starts with".
std::vector<std::string> Without(std::vector<std::string> log, const std::string& prefix) {
  std::erase_if(log, [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  return log;
}

TEST_F(NotificationTest, StepNotifiesTriggersThenCollisionsThenJointBreaks) {
  Ground();
  GameObject& zone = Box("Zone", {0, 1}, {4, 4});
  zone.GetComponent<Collider2D>()->SetIsTrigger(true);
  Rigidbody2D& crate = BodyBox("Crate", {0, 0.5f});
  std::vector<std::string> log;
  crate.gameObject().AddComponent<Recorder>(log);
  HingeJoint2D& hinge = crate.gameObject().AddComponent<HingeJoint2D>();

  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"TriggerEnter:Zone", "CollisionEnter:Ground"}));

  log.clear();
  // The limit drops only after the first step, so the break falls in a step that also has Stay
  // notifications and one log shows the order of all three kinds.
  hinge.breakForce = 0;
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"TriggerStay:Zone", "CollisionStay:Ground",
                                           "JointBreak:Crate"}));

  log.clear();
  crate.transform().SetPosition({20, 20});  // a teleport ends both contacts
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"TriggerExit:Zone", "CollisionExit:Ground"}));
}

TEST_F(NotificationTest, BothPartiesAndTheBodyObjectOfACompoundColliderHearIt) {
  Ground();
  Rigidbody2D& body = BodyBox("Torso", {0, 0.5f});
  GameObject& foot = Box("Foot", {3, 0.5f}, {1, 1}, &body.transform());
  std::vector<std::string> groundLog, torsoLog, footLog;
  world.Find("Ground")->AddComponent<Recorder>(groundLog);
  body.gameObject().AddComponent<Recorder>(torsoLog);
  foot.AddComponent<Recorder>(footLog);
  EXPECT_EQ(foot.GetComponent<Collider2D>()->attachedRigidbody(), &body);

  Step();
  // The order of two contacts that begin in the same step is not part of the expectation, so the
  // log is sorted before the comparison.
  std::sort(groundLog.begin(), groundLog.end());
  std::sort(torsoLog.begin(), torsoLog.end());
  EXPECT_EQ(groundLog, (std::vector<std::string>{"CollisionEnter:Foot", "CollisionEnter:Torso"}));
  // The torso hears the ground twice: once for its own collider and once for the foot's, which
  // belongs to the same body. The foot hears only its own contact.
  EXPECT_EQ(torsoLog, (std::vector<std::string>{"CollisionEnter:Ground", "CollisionEnter:Ground"}));
  EXPECT_EQ(footLog, (std::vector<std::string>{"CollisionEnter:Ground"}));
}

// Keeps the colliders touching it, the way a hand or a trigger list does.
class TouchList : public Component {
 public:
  std::vector<Collider2D*> touching;
  void OnTriggerEnter2D(Collider2D& other) override { touching.push_back(&other); }
  void OnTriggerExit2D(Collider2D& other) override {
    // Removes one entry per exit. An exit for a collider that is not in the list is ignored,
    // because erasing end() would be undefined behaviour.
    auto found = std::find(touching.begin(), touching.end(), &other);
    if (found != touching.end()) touching.erase(found);
  }
};

struct RemovalCase {
  const char* name;
  std::function<void(World&, Rigidbody2D&)> remove;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const RemovalCase& c, std::ostream* out) {
  *out << c.name;
}

class ExitOnRemovalTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ExitOnRemovalTest, TouchListIsEmptyOnceEveryToucherIsGone) {
  physics.SetGravity({0, 0});
  GameObject& zone = Box("Zone", {0, 0}, {6, 6});
  zone.GetComponent<Collider2D>()->SetIsTrigger(true);
  TouchList& list = zone.AddComponent<TouchList>();
  std::vector<Rigidbody2D*> touchers;
  for (const char* name : {"T0", "T1", "T2"}) {
    // The list size is read before the new body is appended, so sizes 0, 1 and 2 place the boxes
    // at x -1, 0 and 1, all inside the zone's -3 to 3.
    touchers.push_back(&BodyBox(name, {static_cast<float>(touchers.size()) - 1.0f, 0}));
  }
  Step();
  ASSERT_EQ(list.touching.size(), 3u);

  for (Rigidbody2D* toucher : touchers) GetParam().remove(world, *toucher);
  Step();  // pending destroys happen at the end of this frame
  EXPECT_TRUE(list.touching.empty());
  Step(3);
  EXPECT_TRUE(list.touching.empty()) << "nothing comes back";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitOnRemovalTest,
    ::testing::Values(
        RemovalCase{"DestroyObject", [](World& w, Rigidbody2D& b) { w.Destroy(b.gameObject()); }},
        RemovalCase{"DestroyCollider",
                    [](World& w, Rigidbody2D& b) { w.Destroy(*b.GetComponent<Collider2D>()); }},
        RemovalCase{
            "DisableCollider",
            [](World&, Rigidbody2D& b) { b.GetComponent<Collider2D>()->SetEnabled(false); }},
        RemovalCase{"DeactivateObject",
                    [](World&, Rigidbody2D& b) { b.gameObject().SetActive(false); }},
        // The collider is left static, and static never touches static.
        RemovalCase{"DestroyBody", [](World& w, Rigidbody2D& b) { w.Destroy(b); }}),
    [](const auto& info) { return std::string(info.param.name); });

// No step runs between SetEnabled(false) and the checks, so the exit has to be delivered from
// within that call.
TEST_F(NotificationTest, DisablingAColliderSendsTheExitAtOnce) {
  physics.SetGravity({0, 0});
  GameObject& zone = Box("Zone", {0, 0}, {6, 6});
  zone.GetComponent<Collider2D>()->SetIsTrigger(true);
  TouchList& list = zone.AddComponent<TouchList>();
  Rigidbody2D& toucher = BodyBox("T", {0, 0});
  std::vector<std::string> log;
  toucher.gameObject().AddComponent<Recorder>(log);
  Step();
  toucher.GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_TRUE(list.touching.empty());
  EXPECT_EQ(log.back(), "TriggerExit:Zone");
}

// Destroys another component of its object when something enters.
class Destroyer : public Component {
 public:
  // Must be set before the first trigger contact, since the callback dereferences it without a
  // check.
  Component* victim = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { world().Destroy(*victim); }
};

TEST_F(NotificationTest, AComponentDestroyedByAnEarlierNotificationHearsNothingMore) {
  physics.SetGravity({0, 0});
  GameObject& zone = Box("Zone", {0, 0}, {6, 6});
  zone.GetComponent<Collider2D>()->SetIsTrigger(true);
  std::vector<std::string> log;
  // The Destroyer is added ahead of its victim and is expected to hear the first contact first.
  // Two bodies enter and stay for three steps, yet the Recorder must not log even one of these.
  Destroyer& destroyer = zone.AddComponent<Destroyer>();
  destroyer.victim = &zone.AddComponent<Recorder>(log);
  BodyBox("A", {-1, 0});
  BodyBox("B", {1, 0});
  Step(3);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(NotificationTest, CollisionRecordDescribesTheImpact) {
  Ground();
  Rigidbody2D& ball = world.CreateObject("Ball").AddComponent<Rigidbody2D>();
  ball.transform().SetPosition({0, 3});
  ball.gameObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
  ball.SetVelocity({0, -10});

  struct Probe : Component {
    std::vector<Collision2D> enters;
    // Copies the record, so that it can be examined after the callback has returned.
    void OnCollisionEnter2D(const Collision2D& c) override { enters.push_back(c); }
  };
  Probe& probe = ball.gameObject().AddComponent<Probe>();
  // Stops at the first contact. The bound of 50 steps turns a missed contact into a failed
  // assertion rather than an endless loop.
  for (int i = 0; i < 50 && probe.enters.empty(); ++i) Step();
  ASSERT_EQ(probe.enters.size(), 1u);
  const Collision2D& hit = probe.enters.front();
  // The record is seen from the receiver: collider and rigidbody describe the ground, which has no
  // body, and the "other" fields describe the ball itself.
  EXPECT_EQ(hit.collider, world.Find("Ground")->GetComponent<Collider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.otherCollider, ball.GetComponent<Collider2D>());
  EXPECT_EQ(hit.otherRigidbody, &ball);
  EXPECT_LT(hit.otherRigidbodyVelocityAtBegin.y, -10) << "still falling when the contact began";
  // The velocity is the ground's minus the ball's: 0 minus something below -10 gives more than 10,
  // as gravity has added to the starting speed.
  EXPECT_GT(hit.relativeVelocity.y, 10) << "the ground rushes up at the ball";
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-4f) << "from the ground towards the ball";
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
  EXPECT_GT(ball.velocity().y, -1) << "the step resolved the impact";
}

TEST_F(NotificationTest, TurningATriggerSolidEndsTheTriggerContact) {
  physics.SetGravity({0, 0});
  GameObject& glue = Box("Glue", {0, 0}, {2, 2});
  Collider2D& area = *glue.GetComponent<Collider2D>();
  area.SetIsTrigger(true);
  // The crate covers x 0 to 1 and the glue x -1 to 1, so they overlap throughout and only the
  // change of kind can end the trigger contact.
  Rigidbody2D& crate = BodyBox("Crate", {0.5f, 0});
  std::vector<std::string> log;
  crate.gameObject().AddComponent<Recorder>(log);
  Step();
  area.SetIsTrigger(false);
  Step();
  EXPECT_EQ(
      Without(log, "TriggerStay"),
      (std::vector<std::string>{"TriggerEnter:Glue", "TriggerExit:Glue", "CollisionEnter:Glue"}));
}

}  // namespace
}  // namespace engine::testing
