/*
 * Checks how a player's use command and held use key reach objects, and how often a gun answers
 * them. The fixture starts a host session, registers two small prefabs and waits for the player's
 * body; Grab then poses the arm, spawns an object at the right hand and waits until handId is set.
 * Tests act through the stick and the E key, or call CmdUse or Interact directly, and read the
 * outcome from a use counter, the number of bullets or the use button. Simulated time passes only
 * while the session runs, so each wait is part of the scenario.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/interaction/interactable.h"
#include "game/player/joysticks.h"
#include "game/weapons/bullet.h"
#include "game/weapons/gun.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;

// A usable object that counts its uses.
struct Counter final : engine::Component, vendle::IInteractable {
  int uses = 0;
  bool Usable() const override { return true; }
  void Interact(Player&) override { ++uses; }
};

constexpr const char* kCounterPrefab = "Test/Counter";
constexpr const char* kPlainPrefab = "Test/Plain";

void BuildCounter(engine::GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  // Without gravity the object stays where it is spawned instead of falling away from the hand.
  root.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
  root.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
  root.AddComponent<Counter>();
}

// A networked body that nothing can use.
void BuildPlain(engine::GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  root.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
  root.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
}

class UseTest : public ::testing::Test {
 protected:
  UseTest() : host(session.StartHost()) {
    // Must come before any SpawnOnHost with this name, which loads the template from these
    // resources.
    host.world->resources().Register(kCounterPrefab, BuildCounter);
    host.world->resources().Register(kPlainPrefab, BuildPlain);
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
  }

  Player& me() { return *host.local(); }

  /// Aims forward and down a little, so the arms reach out, and waits for the pose.
  void Aim() {
    host.input().SetStick(1, {0.8f, -0.3f});
    session.Run(0.5f);
  }

  /// Puts a networked copy of the template into the right hand and waits for the grab.
  engine::GameObject& Grab(const char* prefab) {
    Aim();
    // The hand's position is read only after Aim has settled the pose; spawned earlier, the object
    // would be left behind as the arm moves.
    engine::GameObject& object = SpawnOnHost(host, prefab, RightHand(me()));
    // EXPECT rather than ASSERT, because ASSERT returns void and this function returns a
    // reference; after a failed grab the test carries on.
    EXPECT_TRUE(RunUntil(session, [&] { return static_cast<bool>(me().handId); }));
    return object;
  }

  // Counts the bullets that exist now, so callers compare it with an earlier count.
  int Bullets() { return static_cast<int>(host.world->FindObjectsOfType<vendle::Bullet>().size()); }

  bool UseButtonShown() {
    engine::World::Scope scope(*host.world);
    return vendle::Joysticks::Instance(*host.world)->useButton->gameObject().activeSelf();
  }

  // Declared before host, which the constructor binds to the result of session.StartHost().
  Session session;
  Peer& host;
};

TEST_F(UseTest, TheServerUsesOnlyAnInteractableWithinReachOfAHand) {
  engine::GameObject& near = Grab(kCounterPrefab);
  engine::GameObject& far =
      SpawnOnHost(host, kCounterPrefab, RightHand(me()) + engine::Vec2{20, 0});
  // Lies at the hand like the held counter, so distance can't be why its use has no effect.
  engine::GameObject& plain = SpawnOnHost(host, kPlainPrefab, RightHand(me()));
  session.Run(0.1f);
  // The used and counted objects differ where the used one is null or has no Counter to read.
  struct Case {
    const char* name;
    engine::GameObject* used;
    engine::GameObject* counted;
    int uses;
  };
  const Case cases[] = {
      {"none", nullptr, &near, 0},
      {"no interactable", &plain, &near, 0},
      {"out of reach", &far, &far, 0},
      {"held", &near, &near, 1},
  };
  engine::World::Scope scope(*host.world);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counter& counter = *c.counted->GetComponent<Counter>();
    // The same counter serves several rows, so only the increase during this row is compared.
    int before = counter.uses;
    me().CmdUse(c.used ? c.used->GetComponent<engine::NetworkIdentity>() : nullptr);
    EXPECT_EQ(counter.uses - before, c.uses);
  }
}

TEST_F(UseTest, HoldingTheKeySendsAUseEveryFrameWhileAGunFiresOncePerInterval) {
  engine::GameObject& counter = Grab(kCounterPrefab);
  EXPECT_TRUE(UseButtonShown());
  host.input().SetKey(engine::Key::kE, true);
  session.Run(0.5f);  // 30 frames
  host.input().SetKey(engine::Key::kE, false);
  session.Run(0.1f);
  EXPECT_EQ(counter.GetComponent<Counter>()->uses, 30);

  // The same held key on a pistol that may fire every 0.2 s.
  host.input().SetStick(1, {});
  // With the stick at rest the hand lets go, which clears handId.
  ASSERT_TRUE(RunUntil(session, [&] { return !me().handId; }));
  EXPECT_FALSE(UseButtonShown());
  {
    // Removes the counter so that the hand can't take it again in place of the pistol.
    engine::World::Scope scope(*host.world);
    host.world->Destroy(counter);
  }
  engine::GameObject& pistol = Grab(content::kPistolPrefab);
  pistol.GetComponent<vendle::Gun>()->fireRate = 0.2f;
  int before = Bullets();
  host.input().SetKey(engine::Key::kE, true);
  session.Run(0.5f);
  host.input().SetKey(engine::Key::kE, false);
  session.Run(0.1f);
  EXPECT_EQ(Bullets() - before, 3);  // at 0, 0.2 and 0.4 s
}

TEST_F(UseTest, ALevelObjectWithoutIdentityIsHeldWithTheUseButtonHidden) {
  Aim();
  engine::GameObject* stone = nullptr;
  host.world->Build([&] {
    engine::World::Scope scope(*host.world);
    stone = &host.world->CreateObject("Stone");
    stone->transform().SetPosition(RightHand(me()));
    stone->AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
    stone->AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
  });
  // The stone has no network identity and handId stays empty, so the grab shows only in the hand's
  // joint.
  ASSERT_TRUE(RunUntil(session, [&] {
    auto* joint = me().rag->rightHand->relativeJoint2d.get();
    return joint->enabled() && joint->connectedBody() == stone->GetComponent<engine::Rigidbody2D>();
  }));
  EXPECT_FALSE(me().handId);
  EXPECT_FALSE(UseButtonShown());
  host.input().SetKey(engine::Key::kE, true);  // sends a use of nothing, which does nothing
  session.Run(0.2f);
  EXPECT_FALSE(me().handId);
}

TEST_F(UseTest, TwoUsesInsideTheFireIntervalFireOnceUnlessItIsZero) {
  engine::GameObject& pistol = SpawnOnHost(host, content::kPistolPrefab, {6, 3});
  auto& gun = *pistol.GetComponent<vendle::Gun>();
  for (float fireRate : {0.5f, 0.0f}) {
    SCOPED_TRACE(fireRate);
    gun.fireRate = fireRate;
    // Clears the wait left by the previous pass, so the first shot is always due.
    gun.nextFireTime = 0;
    int before = Bullets();
    {
      engine::World::Scope scope(*host.world);
      gun.Interact(me());
      session.Run(0.1f);
      gun.Interact(me());
    }
    session.Run(0.1f);
    // The second use comes 0.1 s after the first: too early for an interval of 0.5 s, so one
    // bullet, but allowed at 0, so two.
    EXPECT_EQ(Bullets() - before, fireRate > 0 ? 1 : 2);
  }
}

}  // namespace
