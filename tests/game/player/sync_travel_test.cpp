/*
 * Checks that a client can move its figure on the server only as far as the elapsed steps allow,
 * and that a late joiner sees the limbs others have lost. The first test feeds SyncTravel by hand;
 * the Teleport tests send the same kind of jump through a running session, where the host is the
 * server and Ann's client makes up her position. Commands and spawns are issued inside a
 * World::Scope for the peer that makes them. Poses and health are read only once everyone has a
 * body.
 */
#include "game/player/sync_travel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/network_server.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/player/player.h"
#include "game/interaction/interactable.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPart;
using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;
using vendle::SyncTravel;

constexpr float kStep = 0.02f;

// Runs the session until `done` holds, at most three seconds.
template <class F>
bool RunUntil(Session& session, F done) {
  // The condition is tested before each frame and once more at the end, so it costs no frame if it
  // holds already, and it must bear being called repeatedly. 180 frames of 1/60 are the three
  // seconds.
  for (int frame = 0; frame < 180 && !done(); ++frame) session.Run(1.0f / 60);
  return done();
}

TEST(SyncTravelTest, ASyncMovesAsFarAsTheStepsSinceTheLastOneAndAFloodNoFarther) {
  // One percent under the limit, so that rounding cannot turn a full step's travel into a refusal.
  const float step = vendle::kFastestFigureSpeed * kStep * 0.99f;
  SyncTravel travel;
  EXPECT_FALSE(travel.Accept({0, 0}, kStep)) << "no body yet";
  travel.Place({10, 0});
  travel.Step(kStep);
  EXPECT_FALSE(travel.Accept({10 + step * 1.5f, 0}, kStep)) << "farther than a step";
  // An accepted position becomes the start for the next one and uses up the travel it took.
  EXPECT_TRUE(travel.Accept({10 + step, 0}, kStep));
  EXPECT_FALSE(travel.Accept({10 + step * 1.5f, 0}, kStep)) << "the step's travel is spent";

  // Refused once, a figure catches up as the server's steps pass.
  travel.Step(kStep);
  EXPECT_FALSE(travel.Accept({10 + step * 3, 0}, kStep));
  // The last accepted place is 10 + step, so the goal is two steps' travel away. One saved step
  // was too little; the refusal did not spend it, so this second one makes the goal reachable.
  travel.Step(kStep);
  EXPECT_TRUE(travel.Accept({10 + step * 3, 0}, kStep));

  // A flood of small moves goes only as far as the saved-up steps.
  for (int i = 0; i < 1000; ++i) travel.Step(kStep);
  int accepted = 0;
  // Each request lies one step beyond the one before. Saved travel has a cap, so of 1000 steps
  // only kSavedTravelSteps are paid out, and after that each request is farther from the last
  // accepted place.
  for (int i = 1; i <= 1000; ++i) accepted += travel.Accept({10 + step * (3 + i), 0}, kStep);
  EXPECT_EQ(accepted, vendle::kSavedTravelSteps);

  travel.Place({-50, 3});
  EXPECT_EQ(travel.at(), (engine::Vec2{-50, 3}));
  EXPECT_FALSE(travel.Accept({-50, 3.5f}, kStep)) << "a new body has saved up nothing";
}

// A usable object that counts its uses.
struct Counter final : engine::Component, vendle::IInteractable {
  int uses = 0;
  // Usable at any time, so a use that is not counted must have been refused for another reason.
  bool Usable() const override { return true; }
  void Interact(Player&) override { ++uses; }
};
constexpr const char* kCounterPrefab = "Test/Counter";

// A host whose figure stands, and a client that sends its own figure onto it in one sync.
struct Teleport : ::testing::Test {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");

  void SetUp() override {
    for (Peer* peer : {&host, &ann}) {
      // Both peers register the prefab: the host spawns it and Ann's world has to build its own
      // copy of it.
      peer->world->resources().Register(kCounterPrefab, [](engine::GameObject& root) {
        root.AddComponent<engine::NetworkIdentity>();
        root.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
        root.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
        root.AddComponent<Counter>();
      }, engine::Replication::kNetworked);
    }
    ASSERT_TRUE(session.RunUntilEveryoneHasABody());
    session.Run(1);
    // From here on Ann's client sends only the syncs the test makes.
    ann.local()->cameraHolder.Reset();
  }
  // Ann's sync, with her real pose, from `at`.
  void SyncFrom(engine::Vec2 at) {
    engine::World::Scope scope(*ann.world);
    Player& own = *ann.local();
    // Only the position is made up. Angles and inputs are her own, so they give the server no
    // cause to refuse the sync.
    Player::cmdSync(own, engine::Vec3{at.x, at.y, 0},
                    std::optional<std::vector<float>>(own.limbAngles),
                    own.inputs);
  }
};

TEST_F(Teleport, ASyncFartherThanAStepIsRefusedAndTheFigureStaysWhereTheServerHadIt) {
  // Back and forth through the host's figure, ten units each way.
  const engine::Vec2 start = BodyPosition(*host.CopyOf(ann));
  const engine::Vec2 through = BodyPosition(*host.local()) + engine::Vec2{0, 0.5f};
  // Cleared so that the warning looked for below can only stem from these syncs.
  host.world->log().Clear();
  for (int frame = 0; frame < 60; ++frame) {
    // Even frames ask for 10 to the right of the host, odd ones for 10 to the left. If they were
    // accepted, each sync would carry the body 20 units across the host's figure.
    SyncFrom(through + engine::Vec2{frame % 2 == 0 ? 10.0f : -10.0f, 0});
    session.Run(1.0f / 60);
  }
  EXPECT_TRUE(host.world->log().Contains(engine::LogLevel::kWarning, "CmdSync from"));
  EXPECT_LT(engine::Distance(BodyPosition(*host.CopyOf(ann)), start), 1.0f);
  // A health of 1 means no limb lost, checked on the host and on Ann's copy of it.
  EXPECT_FLOAT_EQ(host.local()->Health(), 1);
  EXPECT_FLOAT_EQ(ann.CopyOf(host)->Health(), 1);
}

TEST_F(Teleport, AUseAfterATeleportIsMeasuredFromWhereTheServerHasTheFigure) {
  const engine::Vec2 far = BodyPosition(*host.CopyOf(ann)) + engine::Vec2{10, 1};
  engine::GameObject* counter = nullptr;
  {
    engine::World::Scope scope(*host.world);
    counter = &host.world->Instantiate(*host.world->resources().Load(kCounterPrefab),
                                       {far.x, far.y, 0}, 0);
    host.world->Get<engine::NetworkServer>().Spawn(*counter);
  }
  // The network id is the same on both sides, which is how Ann's copy is found below.
  uint32_t id = counter->GetComponent<engine::NetworkIdentity>()->netId();
  engine::Ref<engine::NetworkIdentity> copy;
  ASSERT_TRUE(RunUntil(session, [&] {
    for (auto* identity : ann.world->FindObjectsOfType<engine::NetworkIdentity>()) {
      if (identity->netId() == id) copy = identity;
    }
    return static_cast<bool>(copy);
  }));

  for (int frame = 0; frame < 30; ++frame) {
    // The sync goes out before the use in each frame, so a server that measured from the claimed
    // place would count the use.
    SyncFrom(far);
    {
      engine::World::Scope scope(*ann.world);
      Player::cmdUse(*ann.local(), copy);
    }
    session.Run(1.0f / 60);
  }
  EXPECT_EQ(counter->GetComponent<Counter>()->uses, 0);
}

// Three of Ann's limbs come off; Bob, who joins later, sees her with the eight others.
TEST(LateJoiner, SeesTheLimbsOthersSee) {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  // Health ends at eight of eleven, so none of these three takes another limb with it.
  const std::vector<std::string> lost = {"LeftForearm", "RightShin", "LeftShin"};
  {
    engine::World::Scope scope(*ann.world);
    for (const std::string& name : lost) {
      // With a break force of 0 the joint gives way under load in Ann's own world, and the loss
      // has to travel to the host from there.
      BodyPart(*ann.local(), name)->GetComponent<engine::HingeJoint2D>()->breakForce = 0;
    }
  }
  const float expected = 8.0f / 11.0f;
  ASSERT_TRUE(RunUntil(session, [&] {
    return host.CopyOf(ann)->Health() == expected;
  }));
  EXPECT_FLOAT_EQ(ann.local()->Health(), expected);

  Peer& bob = session.Join("Bob");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  ASSERT_TRUE(RunUntil(session, [&] {
    return bob.CopyOf(ann)->Health() == expected;
  }));
  for (const std::string& name : lost) {
    // Equal health would also fit three other limbs, so the missing joints are checked by name.
    EXPECT_EQ(BodyPart(*bob.CopyOf(ann), name)->GetComponent<engine::HingeJoint2D>(), nullptr)
        << name;
  }
  EXPECT_FLOAT_EQ(bob.CopyOf(host)->Health(), 1);
}

}  // namespace
