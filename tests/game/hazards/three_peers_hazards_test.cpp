#include <gtest/gtest.h>

#include "content/prefabs/hazards.h"
#include <cmath>

#include "engine/physics/collider2d.h"
#include "game/hazards/level_auto_turret.h"
#include "game/hazards/level_laser.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;

// A host and two clients in the sandbox arena; Ann stands 4 units right of the host, Bob far
// to its left.
class ThreePeersHazards : public ::testing::Test {
 protected:
  ThreePeersHazards()
      : host(session.StartHost()), ann(session.Join("Ann")), bob(session.Join("Bob")) {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    MoveFigure(session, ann, {4, 0});
    MoveFigure(session, bob, {-12, 0});
    session.Run(1.5f);
  }

  Session session;
  Peer& host;
  Peer& ann;
  Peer& bob;
  Peer* peers[3] = {&host, &ann, &bob};
};

TEST_F(ThreePeersHazards, ATurretShootsAClientsFigureAndTheLimbIsLostOnEveryPeer) {
  // The host and Bob lose their heads, so Ann's is the one figure the turret aims at (with a
  // figure it cannot see evaluated after hers, it would sweep instead).
  for (Peer* headless : {&host, &bob}) {
    headless->local()->rag->head->GetComponent<engine::HingeJoint2D>()->breakForce = 0;
  }
  ASSERT_TRUE(RunUntil(session, [&] { return host.CopyOf(bob)->Health() == 0; }));
  engine::Vec2 feet = ann.local()->rag->mainBody->position() - engine::Vec2{0, 1};
  SpawnOnHost(host, content::kTurretPrefab, feet + engine::Vec2{6, 0});
  ASSERT_TRUE(RunUntil(
      session, [&] { return !LostLimbs(*ann.local()).empty(); }, 6));
  std::set<std::string> hit = LostLimbs(*ann.local());
  session.Run(0.5f);
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    std::set<std::string> seen = LostLimbs(*peer->CopyOf(ann));
    EXPECT_TRUE(std::includes(seen.begin(), seen.end(), hit.begin(), hit.end()));
  }
}

// A laser lying on its side shoots to the left across Ann's body at its waist.
TEST_F(ThreePeersHazards, ALaserCutsAFigureOnlyOnItsOwnersPeerAndTheLossReachesEveryPeer) {
  engine::Vec2 body = ann.local()->rag->mainBody->position();
  engine::World& world = *host.world;
  engine::GameObject& emitter = world.Instantiate(*world.resources().Load(content::kLaserPrefab),
                                                  {body.x + 5, body.y + 0.1f, 0}, 90);
  emitter.GetComponent<vendle::LevelLaser>()->active = false;
  world.Get<engine::NetworkServer>().Spawn(emitter);
  session.Run(0.3f);
  // Whose limb a peer's beam falls on, or null.
  auto limbIn = [&](Peer& peer) -> engine::GameObject* {
    auto* laser = CopyOn<vendle::LevelLaser>(peer, emitter);
    engine::Collider2D* collider = laser ? laser->hit.collider.get() : nullptr;
    if (!collider) return nullptr;
    auto* player = collider->gameObject().GetComponentInParent<vendle::Player>();
    return player == peer.CopyOf(ann) ? &collider->gameObject() : nullptr;
  };
  for (Peer* peer : peers) ASSERT_NE(limbIn(*peer), nullptr);

  // The host's and Bob's beams fall on Ann's copy; neither weakens it.
  emitter.GetComponent<vendle::LevelLaser>()->Enable();
  ASSERT_TRUE(RunUntil(session, [&] { return CopyOn<vendle::LevelLaser>(bob, emitter)->active.value(); }));
  for (Peer* other : {&host, &bob}) {
    auto* hinge = limbIn(*other)->GetComponent<engine::HingeJoint2D>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_TRUE(std::isinf(hinge->breakForce));
  }

  // Ann's own peer marks the joint in the first step with the beam on after a frame that saw
  // it, and the joint breaks there and then.
  auto* onAnn = CopyOn<vendle::LevelLaser>(ann, emitter);
  for (int step = 0; step < 50 && !onAnn->active.value(); ++step) session.Step();
  ASSERT_TRUE(onAnn->active.value());
  session.Step();
  std::set<std::string> cut = LostLimbs(*ann.local());
  EXPECT_FALSE(cut.empty());
  ASSERT_TRUE(RunUntil(session, [&] {
    for (Peer* peer : peers) {
      std::set<std::string> seen = LostLimbs(*peer->CopyOf(ann));
      if (!std::includes(seen.begin(), seen.end(), cut.begin(), cut.end())) return false;
    }
    return true;
  }));
}

}  // namespace
