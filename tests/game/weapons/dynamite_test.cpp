/*
 * Checks how dynamite burns down, goes off and sets off its neighbours, and what an explosion does
 * to bodies and to the camera. DynamiteTest spawns sticks on a host with one client and compares
 * the two copies as the session runs. ExplosionTest needs no network: it ticks a bare world in
 * which the blast is the one source of motion. A test enters a world's Scope before it calls into
 * objects of that world.
 */
#include "game/weapons/dynamite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "content/player/player_template.h"
#include "engine/render/particle_system.h"
#include "game/weapons/explosion.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Dynamite;

class DynamiteTest : public ::testing::Test {
 protected:
  DynamiteTest() : host(session.StartHost()), client(session.Join("Client")) {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
  }

  Dynamite& Stick(engine::Vec2 at) {
    return *SpawnOnHost(host, content::kDynamitePrefab, at).GetComponent<Dynamite>();
  }

  // Must stay ahead of the two references, which point to peers the session hands out.
  Session session;
  Peer& host;
  Peer& client;
};

TEST_F(DynamiteTest, TheFuseBurnsDownOnEveryPeerAndLightingItAgainChangesNothing) {
  Dynamite& stick = Stick({-15, 3});
  // Shortens the fuse before it is lit, so that one second of burning is exactly half of it.
  stick.timeToExplode = 2;
  session.Run(0.2f);
  engine::Ref<Dynamite> copy = CopyOn<Dynamite>(client, stick.gameObject());
  ASSERT_TRUE(copy);

  engine::World::Scope scope(*host.world);
  stick.Interact(*host.local());
  session.Run(1);
  EXPECT_TRUE(copy->ignited) << "the lit fuse did not reach the client";
  EXPECT_TRUE(copy->fire->isPlaying());
  EXPECT_NEAR(stick.wick->localScale().y, 0.5f, 0.02f);  // halfway
  float burnt = stick.timePassed;
  stick.Interact(*host.local());
  session.Run(0.1f);
  // A second lighting that restarted the fuse would leave about 0.1 here instead of about 1.1.
  EXPECT_NEAR(stick.timePassed, burnt + 0.1f, 0.02f) << "the fuse started again";

  // The server's copy goes off in the first frame with the whole fuse burnt.
  EXPECT_TRUE(RunUntil(
      session, [&] { return stick.detonated; }, 1.5f));
  EXPECT_GE(stick.timePassed, stick.timeToExplode);
  // The fuse advances in whole frames, so it may overshoot its length by at most one frame, with
  // 0.001 for rounding.
  EXPECT_LT(stick.timePassed, stick.timeToExplode + 1.0f / 60 + 0.001f);
  EXPECT_TRUE(RunUntil(
      session, [&] { return copy && copy->detonated; }, 0.2f));
}

TEST_F(DynamiteTest, TheDynamiteTemplatesFuseBurnsFourSeconds) {
  Dynamite& stick = Stick({-15, 3});
  session.Run(0.2f);
  {
    engine::World::Scope scope(*host.world);
    stick.Interact(*host.local());
  }
  // Together with the wait below this brackets the template's own fuse between 3.9 and about 4.1
  // seconds.
  session.Run(3.9f);
  EXPECT_FALSE(stick.detonated) << "went off early";
  EXPECT_TRUE(RunUntil(
      session, [&] { return stick.detonated; }, 0.2f));
}

TEST_F(DynamiteTest, AnExplosionSetsOffTheDynamiteInItsCircleOnEveryPeer) {
  Dynamite& first = Stick({-18, 0.3f});
  Dynamite& second = Stick({-12, 0.3f});  // 6 units away
  // The second stick's blast is centred 6 units nearer, about 2 × kRadius - 6 from this one. It
  // stays out of that circle too only while kRadius is above 6, so moving the sticks needs both
  // distances checked.
  Dynamite& far = Stick({-18 + 2 * vendle::Explosion::kRadius, 0.3f});
  session.Run(0.2f);
  engine::Ref<Dynamite> secondCopy = CopyOn<Dynamite>(client, second.gameObject());
  engine::Ref<Dynamite> farCopy = CopyOn<Dynamite>(client, far.gameObject());
  {
    engine::World::Scope scope(*host.world);
    first.Detonate();
  }
  EXPECT_TRUE(RunUntil(
      session, [&] { return second.detonated && secondCopy->detonated; }, 0.5f));
  // Leaves time for the second blast to reach the far stick, and for the client to hear of it,
  // before both are checked as intact.
  session.Run(0.2f);
  EXPECT_FALSE(far.detonated);
  EXPECT_FALSE(farCopy->detonated);
}

TEST_F(DynamiteTest, DetonatingTwiceSendsTheCallAgainButExplodesOnce) {
  Dynamite& stick = Stick({-15, 0.3f});
  session.Run(0.2f);
  engine::World::Scope scope(*host.world);
  stick.Detonate();
  // No frame runs between the two calls, so the second one comes before the session has stepped at
  // all.
  stick.Detonate();
  session.Run(0.1f);
  for (Peer* peer : {&host, &client}) {
    engine::World::Scope on(*peer->world);
    EXPECT_EQ(peer->world->FindObjectsOfType<vendle::Explosion>().size(), 1u);
  }
}

TEST(Detonate, WithoutAServerItOnlyWarns) {
  engine::World world(Quiet());
  engine::World::Scope scope(world);
  // The prefab is loaded by name from the world's resources, so the content has to be installed
  // first.
  content::Install(world);
  engine::GameObject& stick = world.Instantiate(*world.resources().Load(content::kDynamitePrefab));
  world.Tick(0.02f);
  stick.GetComponent<Dynamite>()->Detonate();
  world.Tick(0.02f);
  // The warning is matched by its text, so rewording it in the game breaks this test.
  EXPECT_TRUE(world.log().Contains(
      engine::LogLevel::kWarning,
      "[Server] function 'System.Void Dynamite::Detonate()' called when server was not active"));
  EXPECT_FALSE(stick.GetComponent<Dynamite>()->detonated);
  EXPECT_TRUE(world.FindObjectsOfType<vendle::Explosion>().empty());
  EXPECT_EQ(world.log().Count(engine::LogLevel::kError), 0);
}

// An explosion in an empty World without gravity, with bodies around it.
class ExplosionTest : public ::testing::Test {
 protected:
  ExplosionTest() : world(Quiet()), scope(world) {
    content::Install(world);
    world.Get<engine::Physics2D>().SetGravity({0, 0});
  }

  engine::Rigidbody2D& Body(engine::Vec2 at) {
    engine::Rigidbody2D* body = nullptr;
    world.Build([&] {
      engine::GameObject& object = world.CreateObject("Body");
      object.transform().SetPosition(at);
      body = &object.AddComponent<engine::Rigidbody2D>();
      auto& collider = object.AddComponent<engine::CircleCollider2D>();
      collider.SetRadius(0.5f);
      // The circle's area is π × 0.5² = π × 0.25, so this density gives a mass of 1.
      collider.SetDensity(1 / (engine::kPi * 0.25f));  // 1 kg: the impulse is the velocity
    });
    return *body;
  }

  void Explode(engine::Vec2 at) {
    world.Instantiate(*world.resources().Load(content::kExplosionPrefab), {at.x, at.y, 0}, 0);
    // One step lets the blast act, so a caller can read velocities straight after this returns.
    world.Tick(0.02f);
  }

  // The scope is built from this world, so the world has to be constructed before it and destroyed
  // after it.
  engine::World world;
  engine::World::Scope scope;
};

TEST_F(ExplosionTest, EveryBodyInTheCircleGetsTheSamePushAwayFromTheCentre) {
  struct Case {
    engine::Vec2 at;
    float impulse;
  };
  const float power = content::kExplosionPower;
  // Distances 5 and 9 expect the same push, since it doesn't weaken towards the rim. At d = 0.5 /
  // power the product d × power² comes to power / 2.
  const Case cases[] = {
      {{5, 0}, power},
      {{0, -9}, power},
      {{0.5f / power, 0}, power / 2},  // nearer than 1 / power: d × power²
      {{0, 0}, 0},                  // at the centre
      {{10.6f, 0}, 0},              // its collider ends outside the circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    engine::Rigidbody2D& body = Body(c.at);
    world.Tick(0.02f);
    Explode({0, 0});
    engine::Vec2 velocity = body.velocity();
    EXPECT_NEAR(velocity.Length(), c.impulse, 0.01f);
    // A body that got no push has no direction to compare.
    if (c.impulse > 0) {
      EXPECT_GT(engine::Dot(velocity, c.at), 0);
    }
    // The body must be gone before the next case, or that blast would push it as well and it could
    // get in the way.
    world.Destroy(body.gameObject());
    world.Tick(0.02f);
  }
}

TEST_F(ExplosionTest, AFarCameraShakesLaterAndWeaker) {
  world.Build([&] { content::BuildCameraHolder(world); });
  world.Tick(0.02f);
  // The distance is measured from the holder, while the shake is read as the local offset of the
  // camera beneath it.
  engine::Transform& camera = *world.FindWithTag("MainCamera")->transform().parent();
  engine::Transform& lens = world.FindWithTag("MainCamera")->transform();
  engine::Vec2 at = camera.position().xy() + engine::Vec2{30, 0};
  world.Instantiate(*world.resources().Load(content::kExplosionPrefab), {at.x, at.y, 0}, 0);
  float waited = 0;
  float largest = 0;
  for (; waited < 0.6f; waited += 0.01f) {
    world.Tick(0.01f);
    engine::Vec3 offset = lens.localPosition();
    if (waited < 0.09f) {
      EXPECT_EQ(offset.Length(), 0) << "shook before the blast arrived";
    }
    // The limit checked below holds per axis; the length of a diagonal offset could exceed it.
    largest = std::max({largest, std::fabs(offset.x), std::fabs(offset.y)});
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 0.2f + 1e-5f);  // 0.6 × 10 / 30
  EXPECT_EQ(lens.localPosition().Length(), 0) << "the shake did not end at rest";
}

}  // namespace
