/*
 * Exercises the trebuchet in a stepped physics session, from use through throw to reload, and
 * checks what the host and its clients see of it. Clients join first, then the machine is placed
 * and left to settle, loads are put in the basket or listed by hand, and the host's instance is
 * used. The tests then advance in steps counted as 0.02 seconds and sample arm angle,
 * counterweight density, cameras and explosions, because several of these states are brief. Tests
 * with several rows reuse one machine, so each row ends by waiting for the arm to come to rest.
 */
#include <gtest/gtest.h>

#include "content/prefabs/trebuchets.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/mechanisms/trigger_list.h"
#include "game/weapons/camera_follow_until_hit.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosion.h"
#include "game/weapons/trebuchet.h"
#include "tests/game/mechanisms/mechanism_fixture.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Player;
using vendle::Trebuchet;

constexpr const char* kCrate = "Level Prefabs/Crate";

// Flat ground with a trebuchet at x = 8 (its basket rests near x = 4.3, its counterweight
// hangs near x = 9); the figures appear at the origin.
class TrebuchetTest : public ::testing::Test {
 protected:
  static constexpr engine::Vec2 kAt{8, 0};

  TrebuchetTest() : session([](engine::World&) {}), host(session.StartHost()) {}

  // Call this after the joins: it waits until every peer has a body, then spawns the machine and
  // gives it half a second to settle, so that BasketAt() reads a resting basket.
  void Place() {
    EXPECT_TRUE(session.session().RunUntilEveryoneHasABody());
    machine = &SpawnOnHost(host, content::kTrebuchetPrefab, kAt);
    trebuchet = machine->GetComponent<Trebuchet>();
    session.Step(25);
  }

  engine::Vec2 BasketAt() {
    return machine->transform().Find("Arm/Basket")->position().xy();
  }
  /// The arm's turn from rest on `peer`, clockwise negative.
  float ArmTurn(Peer& peer) {
    engine::GameObject* copy = CopyOn(peer, *machine);
    float now = copy->transform().Find("Arm")->rotation();
    // DeltaAngle takes the shorter way round, so an arm reported at 335 degrees gives -60 from the
    // rest angle of 35, not 300.
    return engine::math::DeltaAngle(kRestArm, now);
  }
  float WeightDensity() { return trebuchet->weight->density(); }

  // Runs on the host's instance whoever the user is; a client's use is played by passing the
  // host's copy of that client's player.
  void Use(Player& by) {
    engine::World::Scope scope(*host.world);
    trebuchet->Interact(by);
  }

  /// A plain floating body, listed in the basket by hand.
  engine::Rigidbody2D& Listed(engine::Vec2 velocity, int times) {
    engine::World::Scope scope(*host.world);
    engine::GameObject* made = nullptr;
    host.world->Build([&] {
      made = &host.world->CreateObject("Load");
      // Far from the basket, so the list holds this body only as often as the loop below adds it.
      made->transform().SetPosition({-20, 10});
      auto& body = made->AddComponent<engine::Rigidbody2D>();
      // Without gravity the speed stays as set until the boost, which lets the test expect exact
      // values.
      body.SetGravityScale(0);
      body.SetVelocity(velocity);
      made->AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
    });
    auto* body = made->GetComponent<engine::Rigidbody2D>();
    for (int i = 0; i < times; ++i) trebuchet->triggerList->bodies.emplace_back(body);
    return *body;
  }

  static constexpr float kRestArm = 35;
  MechanismSession session;
  Peer& host;
  engine::GameObject* machine = nullptr;
  Trebuchet* trebuchet = nullptr;
};

TEST_F(TrebuchetTest, TheBoostMultipliesTheVelocityOfEveryListingAndWeighsTheLoadDown) {
  Place();
  struct Case {
    const char* name;
    int listings;
    float speed;
    float density;
  };
  // Each listing multiplies speed by 3 and density by 5, so a body listed twice goes from 4 to 4 *
  // 3 * 3 = 36 and its density grows 25 times.
  for (const Case& c : {Case{"listed once", 1, 12, 5}, Case{"listed twice", 2, 36, 25}}) {
    SCOPED_TRACE(c.name);
    engine::Rigidbody2D& load = Listed({4, 0}, c.listings);
    auto* collider = load.GetComponent<engine::Collider2D>();
    float before = collider->density();
    Use(*host.local());
    float speed = 0;
    // The threshold lies just above the starting speed of 4, so stepping stops at the boost;
    // without one, speed stays near 4 and the check below fails.
    session.StepUntil([&] {
      speed = load.velocity().Length();
      return speed > 4.5f;
    }, 2);
    EXPECT_NEAR(speed, c.speed, 0.01f);
    EXPECT_NEAR(collider->density(), before * c.density, 1e-4f);
    ASSERT_TRUE(session.StepUntil([&] { return trebuchet->ready; }, 1));
    // Otherwise the first row's load would still be listed when the second row uses the machine.
    trebuchet->triggerList->bodies.clear();
    session.Step(100);  // the arm back at rest
  }
}

TEST_F(TrebuchetTest, TheCounterweightSwingsTheArmAndReloadsAfterTwoSecondsWhateverIsUsedMeanwhile) {
  Peer& ann = session.Join("Ann");
  Place();
  struct Case {
    const char* name;
    float secondUse;  // seconds into the throw; < 0: none
  };
  // If the use at 1.2 seconds restarted the two-second reload, the machine would be ready near
  // 3.2, still inside the 3.5 seconds watched, and the time check would catch it.
  for (const Case& c : {Case{"an empty basket", -1}, Case{"a use while throwing", 1.2f}}) {
    SCOPED_TRACE(c.name);
    Use(*host.local());
    float elapsed = 0;
    float reloaded = -1;
    float hostSwing = 0;
    float annSwing = 0;
    bool usedAgain = false;
    for (; elapsed < 3.5f; elapsed += 0.02f) {
      if (!usedAgain && c.secondUse >= 0 && elapsed >= c.secondUse) {
        Use(*host.local());
        usedAgain = true;
      }
      session.Step();
      // Keeps the furthest clockwise turn, since the arm has swung back by the time it is checked.
      hostSwing = std::min(hostSwing, ArmTurn(host));
      annSwing = std::min(annSwing, ArmTurn(ann));
      if (reloaded < 0 && trebuchet->ready) {
        reloaded = elapsed;
        EXPECT_FLOAT_EQ(WeightDensity(), Trebuchet::kRestDensity);
      }
      // Tested after the reload is noted, so the step that makes the machine ready is held to the
      // rest density and each earlier step to the throw density.
      if (reloaded < 0) {
        EXPECT_FLOAT_EQ(WeightDensity(), Trebuchet::kThrowDensity);
      }
    }
    EXPECT_NEAR(reloaded, Trebuchet::kReloadSeconds, 0.05f);
    EXPECT_LT(hostSwing, -60) << "the arm did not swing";
    EXPECT_LT(annSwing, -60) << "the client's arm did not follow";
    session.Step(150);  // the arm back at rest
    EXPECT_NEAR(ArmTurn(host), 0, 5);
  }
}

TEST_F(TrebuchetTest, OnlyTheUsersClientFollowsTheFirstNetworkedLoadIfItStillExists) {
  Peer& ann = session.Join("Ann");
  Place();
  struct Case {
    const char* name;
    const char* load;  // nullptr: a plain body
    bool removedEarly;
    bool followed;
  };
  const Case cases[] = {
      {"a networked stick of dynamite", content::kDynamitePrefab, false, true},
      {"no networked body", nullptr, false, false},
      {"a stick gone before the follow", content::kDynamitePrefab, true, false},
  };
  auto follows = [](Peer& peer) {
    return peer.world->FindObjectOfType<vendle::CameraFollowUntilHit>() != nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* load = nullptr;
    if (c.load) {
      // The stick is dropped just above the basket and has to be listed by the machine itself,
      // whereas the plain body is listed by hand.
      load = &SpawnOnHost(host, c.load, BasketAt() + engine::Vec2{0, 0.3f});
    } else {
      load = &Listed({}, 1).gameObject();
    }
    session.Step(30);
    ASSERT_FALSE(trebuchet->triggerList->bodies.empty());
    Use(*host.CopyOf(ann));
    bool seen = false;
    for (float t = 0; t < 2.5f; t += 0.02f) {
      if (c.removedEarly && t >= 1.0f && load) {
        engine::World::Scope scope(*host.world);
        host.world->Get<engine::NetworkServer>().Destroy(*load);
        // Cleared so that the cleanup after the loop doesn't touch the destroyed stick.
        load = nullptr;
      }
      session.Step();
      EXPECT_FALSE(follows(host));
      // Latched, because a follow may start and end within the loop.
      seen = seen || follows(ann);
    }
    EXPECT_EQ(seen, c.followed);
    if (load) {
      engine::World::Scope scope(*host.world);
      host.world->Destroy(*load);
    }
    session.Step(250);  // follows ended, the arm back at rest
  }
}

TEST_F(TrebuchetTest, AThrownCrateAndLitDynamiteFlyAndTheBlastIsSeenOnEveryPeer) {
  Peer& ann = session.Join("Ann");
  Peer& bob = session.Join("Bob");
  Place();
  engine::GameObject& crate =
      SpawnOnHost(host, kCrate, BasketAt() + engine::Vec2{-0.25f, 0.5f});
  engine::GameObject& stick =
      SpawnOnHost(host, content::kDynamitePrefab, BasketAt() + engine::Vec2{0.6f, 0.4f});
  session.Step(30);
  // The exact count matters: a body listed twice would be boosted twice.
  ASSERT_EQ(trebuchet->triggerList->bodies.size(), 2u);
  {
    engine::World::Scope scope(*host.world);
    auto* dynamite = stick.GetComponent<vendle::Dynamite>();
    // The fuse is lit just before the throw, so the blast falls late in the 3.5 seconds watched,
    // when the stick has left the basket.
    dynamite->timeToExplode = 2.5f;
    dynamite->Interact(*host.local());
  }
  float startX = crate.transform().position().x;
  Use(*host.local());
  Peer* peers[] = {&host, &ann, &bob};
  int blasts[3] = {};
  for (float t = 0; t < 3.5f; t += 0.02f) {
    session.Step();
    for (int i = 0; i < 3; ++i) {
      if (peers[i]->world->FindObjectOfType<vendle::Explosion>()) blasts[i] = 1;
    }
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(peers[i]->world->settings().logPrefix);
    EXPECT_EQ(blasts[i], 1) << "no blast seen";
    // The crate starts near x = 4, so a gain of 8 puts it near x = 12, well past the machine at x
    // = 8, and each peer's own copy must show it.
    EXPECT_GT(CopyOn(*peers[i], crate)->transform().position().x - startX, 8)
        << "the crate was not thrown";
  }
}

}  // namespace
