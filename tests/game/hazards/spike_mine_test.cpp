/*
 * Spikes and landmines are placed in a hosted session, then bodies are rolled or dropped onto them
 * and the outcome is read after a number of steps. For a spike the sign is its body turning from
 * Kinematic to Dynamic; for a mine it is the number of Explosion objects in the world. One spike
 * test adds a client to check that the leap and the marker colour reach both peers.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/hazards.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/hazards/level_landmine.h"
#include "game/hazards/level_spike.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosion.h"
#include "tests/game/hazards/hazard_yard.h"

namespace {

using testing_support::HazardYard;
using testing_support::MechanismSession;
using testing_support::Peer;
using vendle::LevelLandmine;
using vendle::LevelSpike;

constexpr engine::Vec2 kSpikeAt{10, 0};

// A weightless ball rolling along just above the ground at `speed`, from `x` to the right;
// nothing slows it, so it arrives at exactly that speed.
engine::Rigidbody2D& Ball(engine::World& world, float x, float speed) {
  engine::GameObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({x, 0.4f, 0});
  ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
  auto& body = ball.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0);
  body.SetVelocity({speed, 0});
  return body;
}

TEST(SpikeTest, OnlyABodyFasterThanTwoUnitsASecondSetsOffAnArmedSpikeAndOnlyOnce) {
  struct Case {
    const char* name;
    float speed;
    bool armed;
    bool jumps;
  };
  // The limit itself is not enough: 2.0 leaves the spike alone and 2.5 sets it off. The last ball
  // is well over the limit, so only the switched-off state can hold that spike back.
  const Case cases[] = {
      {"exactly 2.0", 2.0f, true, false},
      {"2.5", 2.5f, true, true},
      {"fast into a switched-off spike", 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HazardYard yard([&](engine::World& world) {
      HazardYard::Place(world, content::kSpikePrefab, kSpikeAt)
          .GetComponent<LevelSpike>()
          ->active = c.armed;
    });
    ASSERT_TRUE(yard.ready);
    LevelSpike& spike = *MechanismSession::Find<LevelSpike>(*yard.host);
    // Added after the yard is ready, so the ball's run does not start while the figures are still
    // settling.
    Ball(*yard.host->world, kSpikeAt.x - 2, c.speed);
    yard.session.Step(100);
    EXPECT_EQ(spike.body->bodyType() == engine::RigidbodyType2D::Dynamic, c.jumps);
    if (!c.jumps) continue;

    // Put back on its plate, a second fast body leaves it there.
    spike.body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // What is left of the leap's velocity would carry a Kinematic body off its plate, so it is
    // cleared before the spike is moved back.
    spike.body->SetVelocity({});
    spike.body->SetPosition(kSpikeAt);
    // At 6 units a second this ball is far above the limit, so a spike that stays Kinematic shows
    // that it has been used up.
    Ball(*yard.host->world, kSpikeAt.x - 2, 6);
    yard.session.Step(50);
    EXPECT_EQ(spike.body->bodyType(), engine::RigidbodyType2D::Kinematic);
  }
}

TEST(SpikeTest, TheSpikeLeapsOnEveryPeerAndItsMarkerShowsWhetherItIsArmed) {
  HazardYard yard([](engine::World& world) { HazardYard::Place(world, content::kSpikePrefab, kSpikeAt); },
                  true);
  ASSERT_TRUE(yard.ready);
  Peer* peers[] = {yard.host, yard.client};
  LevelSpike& onHost = *MechanismSession::Find<LevelSpike>(*yard.host);
  for (Peer* peer : peers) {
    EXPECT_EQ(MechanismSession::Find<LevelSpike>(*peer)->marker->color, engine::Color(1, 0, 0, 1));
  }
  // The ball exists only in the host's world; the client's spike can rise only through what the
  // host sends it.
  Ball(*yard.host->world, kSpikeAt.x - 2, 5);
  EXPECT_TRUE(yard.session.StepUntil([&] {
    for (Peer* peer : peers) {
      LevelSpike& spike = *MechanismSession::Find<LevelSpike>(*peer);
      // Half a unit above its plate counts as a leap. Both peers must satisfy this in the same
      // check.
      if (spike.body->position().y < kSpikeAt.y + 0.5f) return false;
    }
    return true;
  }, 2));

  // Called on the host's spike alone; the client's marker has to turn from red to green as well.
  onHost.Disable();
  yard.session.Step(5);
  for (Peer* peer : peers) {
    EXPECT_EQ(MechanismSession::Find<LevelSpike>(*peer)->marker->color, engine::Color(0, 1, 0, 1));
  }
}

TEST(SpikeTest, ASolidContactTakesOffItsFirstColliderAndABodyOnItFallsThrough) {
  engine::GameObject* crate = nullptr;
  HazardYard yard([&](engine::World& world) {
    // Switched off so that the spike does not leap; the solid contact removes the collider
    // regardless of that state.
    HazardYard::Place(world, content::kSpikePrefab, kSpikeAt).GetComponent<LevelSpike>()->active =
        false;
    crate = &HazardYard::Place(world, "Level Prefabs/Crate", {kSpikeAt.x, 1.2f});
  });
  ASSERT_TRUE(yard.ready);
  LevelSpike& spike = *MechanismSession::Find<LevelSpike>(*yard.host);
  auto colliders = spike.gameObject().GetComponents<engine::Collider2D>();
  ASSERT_EQ(colliders.size(), 1u);  // the teeth went when the crate came to rest on them
  EXPECT_TRUE(colliders[0]->isTrigger());
  // Nothing holds the crate up but the ground now.
  EXPECT_LT(crate->transform().position().y, 0.6f);
}

// ---- landmine ---------------------------------------------------------------------------

constexpr engine::Vec2 kMineAt{10, 0.12f};

TEST(LandmineTest, OnlyAMovingBodyThatIsNotStaticSetsItOffAndItExplodesOnce) {
  struct Case {
    const char* name;
    const char* dropped;  // a template put on top of the mine
    float gap;            // how far above the mine's top it starts (negative: touching)
    size_t explosions;
  };
  // Touching is not enough: the crate at rest and the static block both start 0.01 into the mine
  // and must leave it whole. The pair checks that a second contact does not add a second
  // explosion.
  const Case cases[] = {
      {"a crate dropped on it", "Level Prefabs/Crate", 1, 1},
      {"two crates dropped on it together", "Two Crates", 1, 1},
      {"a crate put on it at rest", "Level Prefabs/Crate", -0.01f, 0},
      {"a static block it lies against", "Level Prefabs/Block", -0.01f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HazardYard yard([&](engine::World& world) {
      HazardYard::Place(world, content::kLandminePrefab, kMineAt);
      // Mine centre, half the mine's height, half the dropped object's height, then the gap. A gap
      // of 1 gives 0.12 + 0.11 + 0.5 + 1 = 1.73; a gap of -0.01 gives 0.72, a slight overlap.
      float y = kMineAt.y + 0.11f + 0.5f + c.gap;
      // This name is not a template path but a mark for placing two crates. One starts 0.01
      // higher, so they do not begin level.
      if (std::string(c.dropped) == "Two Crates") {
        HazardYard::Place(world, "Level Prefabs/Crate", {kMineAt.x - 0.3f, y});
        HazardYard::Place(world, "Level Prefabs/Crate", {kMineAt.x + 0.3f, y + 0.01f});
      } else {
        HazardYard::Place(world, c.dropped, {kMineAt.x, y});
      }
    });
    ASSERT_TRUE(yard.ready);
    yard.session.Step(30);  // well within an explosion's life of 3 seconds
    // No explosion has expired yet, so the number of live objects equals the number of times the
    // mine went off.
    EXPECT_EQ(yard.host->world->FindObjectsOfType<vendle::Explosion>().size(), c.explosions);
  }
}

}  // namespace
