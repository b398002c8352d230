/*
 * Runs several peers in one process to check that a blade cuts a hinged limb only on the peer that
 * owns the figure, and that an Actioner removes its object everywhere once its delay has passed.
 * The blade test places a blade in one peer's world, lets time pass, then compares the lost limbs
 * on both peers' copies. The Actioner tests share a fixture that spawns a bridge through the host
 * and recognises it on each peer by its network id.
 */
#include <gtest/gtest.h>

#include "content/prefabs/blades.h"
#include "content/prefabs/mechanisms.h"
#include "game/weapons/actioner.h"
#include "game/weapons/melee.h"
#include "tests/game/mechanisms/mechanism_fixture.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;

// A blade of this peer alone, hanging still where it is put.
engine::GameObject& LocalBlade(Peer& peer, engine::Vec2 at) {
  engine::World::Scope scope(*peer.world);
  engine::GameObject* blade = nullptr;
  peer.world->Build([&] {
    blade = &peer.world->CreateObject("Blade");
    blade->transform().SetPosition(at);
    blade->AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto& area = blade->AddComponent<engine::CircleCollider2D>();
    area.SetRadius(0.15f);
    // As a trigger the circle reports the overlap without pushing the limb away from the blade.
    area.SetIsTrigger(true);
    blade->AddComponent<vendle::Melee>();
  });
  return *blade;
}

TEST(Melee, CutsALimbOfTheLocalFigureOnlyEvenStandingStill) {
  Session session;
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  MoveFigure(session, ann, {5, 0});
  session.Run(1);
  struct Case {
    const char* name;
    Peer* bladeOn;   // the peer whose blade touches
    Peer* figure;    // whose figure it touches there
    const char* part;
    bool cut;
  };
  // The rows share one session, so their order matters: the refused touch on Ann's head must come
  // before the row that cuts it, or "Head" would already be among her lost limbs.
  const Case cases[] = {
      {"another player's limb on my peer", &host, &ann, "Head", false},
      {"a piece without a hinge", &host, &host, "Pelvis", false},
      {"my own limb", &host, &host, "Head", true},
      {"a client's own limb", &ann, &ann, "Head", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer& other = c.figure == &host ? ann : host;
    // Counts are taken per peer before the touch, because in the last row the other figure is the
    // host's, which has already lost its head.
    const size_t otherLost[2] = {LostLimbs(*host.CopyOf(other)).size(),
                                 LostLimbs(*ann.CopyOf(other)).size()};
    Player& target = *c.bladeOn->CopyOf(*c.figure);
    engine::Vec2 at = BodyPart(target, c.part)->transform().position().xy();
    engine::GameObject& blade = LocalBlade(*c.bladeOn, at);
    session.Run(0.5f);
    c.bladeOn->world->Destroy(blade);
    // Gives the cut time to reach the other peer before both copies are compared.
    session.Run(0.3f);
    for (int i = 0; i < 2; ++i) {
      Peer* peer = i == 0 ? &host : &ann;
      SCOPED_TRACE(peer->world->settings().logPrefix);
      EXPECT_EQ(LostLimbs(*peer->CopyOf(*c.figure)).count(c.part) > 0, c.cut);
      EXPECT_EQ(LostLimbs(*peer->CopyOf(other)).size(), otherLost[i]) << "the other figure lost";
    }
  }
}

TEST(Melee, IsNotUsableAndUsingAHeldBladeDoesNothing) {
  Session session;
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  engine::GameObject& sword =
      SpawnOnHost(host, content::kSwordPrefab, RightHand(*host.local()) + engine::Vec2{0.5f, 0});
  session.Run(0.2f);
  auto* melee = sword.GetComponent<vendle::Melee>();
  EXPECT_FALSE(melee->Usable());
  engine::Vec3 before = sword.transform().position();
  {
    engine::World::Scope scope(*host.world);
    // Sends the command directly, so a use is tried even though Usable() is false.
    Player::cmdUse(*host.local(),
                   engine::Ref<engine::NetworkIdentity>(sword.GetComponent<engine::NetworkIdentity>()));
  }
  session.Run(0.2f);
  EXPECT_TRUE(LostLimbs(*host.local()).empty());
  EXPECT_LT(engine::Distance(sword.transform().position().xy(), before.xy()), 1.0f);
}

// A trap bridge 6 units right of the figures; the tests ask its Actioner directly.
class ActionerTest : public ::testing::Test {
 protected:
  ActionerTest()
      : session([](engine::World&) {}), host(session.StartHost()), ann(session.Join("Ann")) {
    EXPECT_TRUE(session.session().RunUntilEveryoneHasABody());
    bridge = &SpawnOnHost(host, content::kActionerBridgePrefab, {10, 2});
    id = bridge->GetComponent<engine::NetworkIdentity>()->netId();
    session.Step(10);
  }
  bool Exists(Peer& peer) {
    for (auto* identity : peer.world->FindObjectsOfType<engine::NetworkIdentity>()) {
      // An object already marked for destruction counts as gone, even if the world still lists it.
      if (identity->netId() == id && !identity->gameObject().destroyRequested()) return true;
    }
    return false;
  }
  void Ask(Peer& peer) {
    engine::World::Scope scope(*peer.world);
    CopyOn<vendle::Actioner>(peer, *bridge)->Destroy();
  }

  // Must stay declared before host and ann, since members are initialised in declaration order and
  // both references come from calls on it.
  MechanismSession session;
  Peer& host;
  Peer& ann;
  engine::GameObject* bridge = nullptr;
  uint32_t id = 0;
};

TEST_F(ActionerTest, TwoRequestsRemoveTheObjectOnceOnEveryPeerAfterTheFirstWait) {
  const float delay = bridge->GetComponent<vendle::Actioner>()->delay;
  // The second request at 0.5 seconds dereferences the bridge, so the bridge must still exist by
  // then.
  ASSERT_GT(delay, 1);
  Ask(host);
  float elapsed = 0;
  bool askedAgain = false;
  float goneOnHost = -1;
  float goneOnAnn = -1;
  // A countdown restarted by the second request would end near delay + 0.5, inside this window but
  // outside the tolerances below.
  for (; elapsed < delay + 1.5f; elapsed += 0.02f) {
    if (!askedAgain && elapsed >= 0.5f) {
      Ask(host);
      askedAgain = true;
    }
    session.Step();
    // The time noted is that before the step, so it can be one step early; the tolerance covers
    // this.
    if (goneOnHost < 0 && !Exists(host)) goneOnHost = elapsed;
    if (goneOnAnn < 0 && !Exists(ann)) goneOnAnn = elapsed;
  }
  EXPECT_NEAR(goneOnHost, delay, 0.05f);
  EXPECT_NEAR(goneOnAnn, delay, 0.1f);
}

TEST_F(ActionerTest, ARequestOnAClientsCopyIsIgnored) {
  Ask(ann);
  session.Step(150);
  EXPECT_TRUE(Exists(host));
  EXPECT_TRUE(Exists(ann));
}

}  // namespace
