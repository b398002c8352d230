/*
 * Checks a cannon's fuse, charges, recoil and network state by lighting it and stepping a
 * simulated session until balls appear. The timing, recoil and byte tests use a host alone through
 * HostCannon, which calls the cannon directly in the host's world. The CannonSession tests add two
 * clients and light the cannon by a command from Ann's client, so the result has to come back
 * through the server. Balls are counted per peer, and a camera target of length zero is read as a
 * camera that follows nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/cannons.h"
#include "engine/net/net_serialize.h"
#include "game/weapons/cannon.h"
#include "game/weapons/cannonball.h"
#include "game/weapons/net_identity_follow_camera.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Cannon;
using vendle::Cannonball;
using vendle::Player;

size_t Balls(Peer& peer) {
  return peer.world->FindObjectsOfType<Cannonball>().size();
}

// A cannon hanging still in the air above the sandbox, fired by the host's player.
struct HostCannon {
  explicit HostCannon(int charges = 1)
      : host(session.StartHost()), ready(session.RunUntilEveryoneHasABody()) {
    object = &SpawnOnHost(host, content::kCannonPrefab, {-15, 8});
    engine::World::Scope scope(*host.world);
    // A kinematic body is moved by neither gravity nor the recoil, so the cannon stays in place
    // however long a test runs.
    object->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    cannon = object->GetComponent<Cannon>();
    cannon->charges = charges;
  }
  void Use() {
    engine::World::Scope scope(*host.world);
    cannon->Interact(*host.local());
  }
  // Declared first because host refers into the session, and ready is computed from it; members
  // are initialised in this order.
  Session session;
  Peer& host;
  bool ready;
  engine::GameObject* object = nullptr;
  Cannon* cannon = nullptr;
};

TEST(Cannon, FiresThreeSecondsAfterTheFirstUseAndOnlyWhileChargesLast) {
  struct Case {
    const char* name;
    int charges;
    std::vector<float> uses;  // seconds after the first use
    size_t balls;
    int chargesLeft;
  };
  const Case cases[] = {
      {"a single charge fires once, later uses do nothing", 1, {0, 4, 8}, 1, 0},
      {"a use during the fuse neither restarts it nor takes a charge", 2, {0, 1.5f, 2.9f}, 1, 1},
      {"two charges fire twice", 2, {0, 4, 8}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostCannon f(c.charges);
    ASSERT_TRUE(f.ready);
    std::vector<float> shots;  // when each ball appeared
    float elapsed = 0;
    size_t next = 0;
    // Twelve seconds outlast the last use at 8 plus the fuse of 3, so a shot wrongly granted to
    // that use would still be counted.
    for (; elapsed < 12; elapsed += 1.0f / 60) {
      // The uses must be listed in ascending order, since next moves forward by one and never
      // returns.
      if (next < c.uses.size() && elapsed >= c.uses[next]) {
        f.Use();
        ++next;
      }
      size_t before = Balls(f.host);
      f.session.Run(1.0f / 60);
      // The time noted is that of the frame's start, so a shot can read up to one frame early; the
      // 0.05 allowed below is three frames.
      if (Balls(f.host) > before) shots.push_back(elapsed);
    }
    EXPECT_EQ(Balls(f.host), c.balls);
    EXPECT_EQ(f.cannon->charges, c.chargesLeft);
    EXPECT_FALSE(f.cannon->ignited);
    ASSERT_FALSE(shots.empty());
    // The first use is at 0, so the shot's time is the fuse itself. A restart by the use at 1.5
    // would move it to about 4.5.
    EXPECT_NEAR(shots[0], Cannon::kFuseSeconds, 0.05f) << "the fuse was restarted";
  }
}

TEST(Cannon, TheRecoilIsAFifthOfTheBallsImpulseTheOtherWay) {
  HostCannon f;
  ASSERT_TRUE(f.ready);
  auto* body = f.object->GetComponent<engine::Rigidbody2D>();
  {
    engine::World::Scope scope(*f.host.world);
    // The recoil can't move a kinematic body, and with gravity off the velocity read later comes
    // from the shot alone.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
  }
  f.Use();
  ASSERT_TRUE(RunUntil(f.session, [&] { return Balls(f.host) == 1; }, 4));
  auto* ball = f.host.world->FindObjectOfType<Cannonball>()->GetComponent<engine::Rigidbody2D>();
  // The ball starts from rest, so its momentum equals the impulse it was given.
  engine::Vec2 shot = ball->velocity() * ball->mass();
  engine::Vec2 kick = body->velocity() * body->mass();
  EXPECT_NEAR(shot.Length(), f.cannon->force, f.cannon->force * 0.02f);
  EXPECT_NEAR(kick.x, -shot.x * Cannon::kRecoil, 0.05f * kick.Length());
  EXPECT_NEAR(kick.y, -shot.y * Cannon::kRecoil, 0.05f * kick.Length() + 0.1f);
}

// The first byte is a mask of the changed fields: 1 for charges, 2 for ignited, 4 for ignitedBy.
// The changed values follow in that order, so 0x07 announces all three and 0x04 the lighter alone.
TEST(Cannon, DeltaCarriesChargesPackedSignedThenIgnitedThenWhoLitIt) {
  using Bytes = std::vector<uint8_t>;
  HostCannon f;
  ASSERT_TRUE(f.ready);
  auto* lighter = f.host.local()->netIdentity();
  ASSERT_LE(lighter->netId(), 240u);  // one byte on the wire
  const uint8_t id = static_cast<uint8_t>(lighter->netId());
  struct Case {
    const char* name;
    void (*change)(Cannon&, engine::NetworkIdentity&);
    Bytes delta;
  };
  const Case cases[] = {
      {"lit", [](Cannon& c, engine::NetworkIdentity& p) {
         c.charges = 0;
         c.ignited = true;
         c.ignitedBy = engine::Ref<engine::NetworkIdentity>(&p);
       }, {0x07, 0x00, 0x01, id}},
      {"charges below zero, zig-zag coded", [](Cannon& c, engine::NetworkIdentity&) {
         // Zig-zag coding maps 0, -1, 1, -2 to 0, 1, 2, 3, hence the byte 0x03.
         c.charges = -2;
       }, {0x01, 0x03}},
      {"charges above the one-byte range", [](Cannon& c, engine::NetworkIdentity&) {
         // 400 lies 160 above 240, which gives 241 + 0 and then 160.
         c.charges = 200;  // 400 zig-zagged: two bytes
       }, {0x01, 241 + (400 - 240) / 256, (400 - 240) % 256}},
      {"nobody lit it", [](Cannon& c, engine::NetworkIdentity& p) {
         c.ignitedBy = engine::Ref<engine::NetworkIdentity>(&p);
         // Forgets the change to somebody, so that the delta holds just the change back to nobody,
         // written as id 0.
         c.ClearSyncVarDirtyBits();
         c.ignitedBy = engine::Ref<engine::NetworkIdentity>();
       }, {0x04, 0x00}},
  };
  engine::World::Scope scope(*f.host.world);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.cannon->charges = 1;
    f.cannon->ignited = false;
    f.cannon->ignitedBy = engine::Ref<engine::NetworkIdentity>();
    // The resets above may mark fields as changed themselves; cleared here, they stay out of the
    // delta under test.
    f.cannon->ClearSyncVarDirtyBits();
    c.change(*f.cannon, *lighter);
    engine::NetworkWriter delta;
    f.cannon->SerializeDelta(delta);
    EXPECT_EQ(delta.data(), c.delta);
  }
}

// A host and two clients; Ann stands beside a cannon that points away from everybody.
class CannonSession : public ::testing::Test {
 protected:
  CannonSession() : host(session.StartHost()), ann(session.Join("Ann")), bob(session.Join("Bob")) {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    MoveFigure(session, ann, {4, 0});
    MoveFigure(session, bob, {-12, 0});
    session.Run(1);
    engine::Vec2 beside = BodyPosition(*ann.local()) + engine::Vec2{1.5f, 0};
    cannon = &SpawnOnHost(host, content::kCannonPrefab, beside);
    // Gives the clients time to receive their copies, which CopyOn looks up later.
    session.Run(1);
  }

  /// Ann's client asks the server to use its copy of the cannon.
  void AnnLightsTheCannon() {
    engine::World::Scope scope(*ann.world);
    // The command is sent from Ann's world, so it must name her copy of the cannon and not the
    // host's object.
    auto* copy = CopyOn<engine::NetworkIdentity>(ann, *cannon);
    Player::cmdUse(*ann.local(), engine::Ref<engine::NetworkIdentity>(copy));
  }

  Session session;
  Peer& host;
  Peer& ann;
  Peer& bob;
  Peer* peers[3] = {&host, &ann, &bob};
  engine::GameObject* cannon = nullptr;
};

TEST_F(CannonSession, AClientLightsItTheBallIsSpawnedOnceOnEveryPeerAndOnlyHerCameraFollows) {
  AnnLightsTheCannon();
  // Bob took no part, so seeing it lit on his copy shows that the state went from Ann through the
  // server to him.
  ASSERT_TRUE(RunUntil(session, [&] { return CopyOn<Cannon>(bob, *cannon)->ignited.value(); }, 1));
  ASSERT_TRUE(RunUntil(
      session, [&] { return Balls(host) + Balls(ann) + Balls(bob) == 3; }, 4));
  bool followed = false;
  for (int frame = 0; frame < 60; ++frame) {
    session.Run(1.0f / 60);
    // One frame with a target is enough for Ann, while the other two are checked in each of the 60
    // frames.
    followed = followed || ann.local()->cameraTargetPosition.Length() > 0;
    EXPECT_EQ(host.local()->cameraTargetPosition.Length(), 0);
    EXPECT_EQ(bob.local()->cameraTargetPosition.Length(), 0);
  }
  EXPECT_TRUE(followed);
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    EXPECT_EQ(Balls(*peer), 1u);
    Cannon* copy = CopyOn<Cannon>(*peer, *cannon);
    EXPECT_EQ(copy->charges, 0);
    EXPECT_FALSE(copy->ignited);
    EXPECT_FALSE(copy->ignitedBy.value());
  }
}

TEST_F(CannonSession, WhenTheLighterLeavesBeforeTheShotNobodyFollowsTheBall) {
  AnnLightsTheCannon();
  // Waits for the host's copy, so that the server has taken the command before Ann disconnects
  // with the fuse still burning.
  ASSERT_TRUE(RunUntil(session, [&] { return CopyOn<Cannon>(host, *cannon)->ignited.value(); }, 1));
  {
    engine::World::Scope scope(*ann.world);
    ann.manager->StopClient();
  }
  ASSERT_TRUE(RunUntil(session, [&] { return Balls(host) + Balls(bob) == 2; }, 4));
  for (Peer* peer : {&host, &bob}) {
    auto* ball = peer->world->FindObjectOfType<vendle::NetIdentityFollowCamera>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->firedBy.value());
  }
  for (int frame = 0; frame < 60; ++frame) {
    session.Run(1.0f / 60);
    EXPECT_EQ(host.local()->cameraTargetPosition.Length(), 0);
    EXPECT_EQ(bob.local()->cameraTargetPosition.Length(), 0);
  }
}

}  // namespace
