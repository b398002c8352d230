#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "game/weapons/bullet.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/server_gun.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;

// A host and two clients; the clients' figures stand apart from the host's, on the sandbox's
// open ground (the step between 2.5 and 5.5 would lift a figure over a level shot).
class ThreePeers : public ::testing::Test {
 protected:
  ThreePeers() : host(session.StartHost()), ann(session.Join("Ann")), bob(session.Join("Bob")) {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    StandBesideTheHost(ann, 7);
    StandBesideTheHost(bob, -12);
    session.Run(1.5f);
  }

  /// Moves `who`'s figure to `x` units right of the host's.
  void StandBesideTheHost(Peer& who, float x) {
    float now = BodyPosition(*who.local()).x - BodyPosition(*host.local()).x;
    MoveFigure(session, who, {x - now, 0});
  }

  /// Aims `who`'s arms along `aim`, puts a copy of the template in its right hand pointing
  /// along `barrel`, and waits until it is held on every peer.
  engine::GameObject& Arm(Peer& who, const char* prefab, engine::Vec2 aim, float barrel) {
    who.input().SetStick(1, aim);
    session.Run(0.6f);
    engine::GameObject& object = SpawnOnHost(host, prefab, RightHand(*who.local()), barrel);
    auto* identity = object.GetComponent<engine::NetworkIdentity>();
    EXPECT_TRUE(RunUntil(session, [&] {
      for (Peer* peer : peers) {
        Player* copy = peer->CopyOf(who);
        if (!copy->handId || copy->handId->netId() != identity->netId()) return false;
      }
      return true;
    }));
    return object;
  }

  /// Holds the key E for one frame on `who`.
  void PressUse(Peer& who) {
    who.input().SetKey(engine::Key::kE, true);
    session.Run(1.0f / 60);
    who.input().SetKey(engine::Key::kE, false);
  }

  Session session;
  Peer& host;
  Peer& ann;
  Peer& bob;
  Peer* peers[3] = {&host, &ann, &bob};
};

TEST_F(ThreePeers, AClientShootsTheHostsFigureAndTheLimbIsLostOnEveryPeer) {
  Arm(ann, content::kPistolPrefab, {-1, 0}, 180);  // Ann faces the host, 7 units to her left
  PressUse(ann);
  ASSERT_TRUE(RunUntil(
      session, [&] { return !LostLimbs(*host.local()).empty(); }, 1));
  std::set<std::string> hit = LostLimbs(*host.local());
  session.Run(0.5f);
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    EXPECT_TRUE(std::includes(LostLimbs(*peer->CopyOf(host)).begin(),
                              LostLimbs(*peer->CopyOf(host)).end(), hit.begin(), hit.end()));
    EXPECT_TRUE(LostLimbs(*peer->CopyOf(ann)).empty());
  }
}

TEST_F(ThreePeers, AUseFromAfarIsRefusedAndTheHeldGunFires) {
  engine::GameObject& held = Arm(ann, content::kPistolPrefab, {1, 0}, 0);
  engine::GameObject& far = SpawnOnHost(host, content::kPistolPrefab, {-25, 6});
  session.Run(0.2f);
  auto bullets = [&] { return host.world->FindObjectsOfType<vendle::Bullet>().size(); };
  struct Case {
    const char* name;
    engine::GameObject* used;
    size_t shots;
  };
  for (const Case& c : {Case{"far", &far, 0}, Case{"held", &held, 1}}) {
    SCOPED_TRACE(c.name);
    size_t before = bullets();
    {
      engine::World::Scope scope(*ann.world);
      auto* copy = CopyOn<engine::NetworkIdentity>(ann, *c.used);
      Player::cmdUse(*ann.local(), engine::Ref<engine::NetworkIdentity>(copy));
    }
    session.Run(0.2f);
    EXPECT_EQ(bullets() - before, c.shots);
  }
}

TEST_F(ThreePeers, DynamiteLitByTheHostBlowsAClientsFigureApartOnEveryPeer) {
  engine::Vec2 beside = BodyPosition(*ann.local()) + engine::Vec2{0.4f, 0};
  engine::GameObject& stick = SpawnOnHost(host, content::kDynamitePrefab, beside);
  {
    engine::World::Scope scope(*host.world);
    auto* dynamite = stick.GetComponent<vendle::Dynamite>();
    dynamite->timeToExplode = 0.3f;
    dynamite->Interact(*host.local());
  }
  ASSERT_TRUE(RunUntil(
      session, [&] { return !LostLimbs(*ann.local()).empty(); }, 2));
  session.Run(0.5f);
  std::set<std::string> owner = LostLimbs(*ann.local());
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    std::set<std::string> lost = LostLimbs(*peer->CopyOf(ann));
    EXPECT_FALSE(lost.empty());
    EXPECT_TRUE(std::includes(owner.begin(), owner.end(), lost.begin(), lost.end()));
  }
}

TEST_F(ThreePeers, ASniperBulletIsFollowedByTheFirersCameraOnly) {
  Arm(ann, content::kSniperPrefab, {1, 0}, 0);  // away from everybody
  PressUse(ann);
  bool followed = RunUntil(session, [&] { return ann.local()->cameraTargetPosition.Length() > 0; });
  EXPECT_TRUE(followed);
  for (int frame = 0; frame < 30; ++frame) {
    session.Run(1.0f / 60);
    EXPECT_EQ(host.local()->cameraTargetPosition.Length(), 0);
    EXPECT_EQ(bob.local()->cameraTargetPosition.Length(), 0);
  }
  // The follow ends and Ann's camera comes back to her figure.
  EXPECT_TRUE(RunUntil(
      session, [&] { return ann.local()->cameraTargetPosition.Length() == 0; }, 4));
}

}  // namespace
