#include <gtest/gtest.h>

#include "content/prefabs/hazards.h"
#include "game/hazards/level_auto_turret.h"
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

}  // namespace
