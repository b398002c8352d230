/*
 * Checks fans, water, gravity zones and blood streams by running a real physics world and reading
 * where bodies end up. Objects are made inside a Build callback, Run then advances the world by a
 * number of seconds, and the checks follow. Table-driven tests make a new FigureWorld for each
 * case, so no motion or gravity carries over from one case to the next. Pointers and references to
 * the pieces belong to that world and must not outlive it.
 */
#include <gtest/gtest.h>

#include "content/parts/scene_parts.h"
#include "content/prefabs/environment.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/rotor_motor.h"
#include "engine/render/particle_system.h"
#include "game/mechanisms/blood_stream_limiter.h"
#include "game/mechanisms/fan.h"
#include "game/mechanisms/gravity.h"
#include "game/mechanisms/water.h"
#include "game/player/keep_upright.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using testing_support::FigureWorld;

// The body is handed out through a pointer that the callback fills, so Build has to run the
// callback before it returns. The result lives in the lab's world and goes with it.
engine::Rigidbody2D& Crate(FigureWorld& lab, engine::Vec2 at, float density = 1) {
  engine::Rigidbody2D* body = nullptr;
  lab.world.Build([&] {
    engine::GameObject& crate = content::Crate(lab.world, "Crate", at);
    crate.GetComponent<engine::Collider2D>()->SetDensity(density);
    body = crate.GetComponent<engine::Rigidbody2D>();
  });
  return *body;
}

// Force and state are set in the same Build callback that makes the fan, so both are in place
// before the lab runs its first step.
vendle::Fan& PlaceFan(FigureWorld& lab, engine::Vec2 at, float force, bool active) {
  vendle::Fan* fan = nullptr;
  lab.world.Build([&] {
    fan = lab.world.Instantiate(*lab.world.resources().Load(content::kFanPrefab),
                                {at.x, at.y, 0}, 0)
              .GetComponent<vendle::Fan>();
    fan->force = force;
    fan->active = active;
  });
  return *fan;
}

TEST(Fan, BlowsShowsItsStreamAndSpinsItsRotorOnlyWhileActive) {
  struct Case {
    float force;
    bool active;
    bool lifts;
    float streamSpeed;
  };
  // While the fan is active the stream's speed is force + 1: 14 gives 15, and 0 gives 1. The
  // middle case therefore shows a stream without lifting the crate or spinning the rotor past 100,
  // while a fan that is off hides its stream whatever its force.
  for (Case c : {Case{14, true, true, 15}, Case{0, true, false, 1}, Case{14, false, false, 0}}) {
    FigureWorld lab;
    vendle::Fan& fan = PlaceFan(lab, {0, 0}, c.force, c.active);
    engine::Rigidbody2D& crate = Crate(lab, {0, 1.5f});
    lab.Run(1);
    // The crate starts at 1.5, so passing 2 takes a real push upwards; one that hovers or falls
    // does not count.
    bool lifted = crate.position().y > 2;
    EXPECT_EQ(lifted, c.lifts) << c.force << " " << c.active << " at " << crate.position().y;
    EXPECT_EQ(fan.ps->gameObject().activeSelf(), c.active);
    EXPECT_FLOAT_EQ(fan.ps->startSpeed, c.streamSpeed);
    EXPECT_EQ(fan.hj->angularVelocity > 100, c.active && c.force > 0) << c.force;
  }
}

TEST(Fan, SwitchedOffItsRotorSpinsDown) {
  FigureWorld lab;
  vendle::Fan& fan = PlaceFan(lab, {0, 0}, 14, true);
  lab.Run(1);
  float spinning = fan.hj->angularVelocity;
  fan.Disable();
  lab.Run(1);
  EXPECT_LT(fan.hj->angularVelocity, spinning);
  // With no motor force the rotor coasts down, so the check above asks only for a lower speed, not
  // for a standstill.
  EXPECT_EQ(fan.hj->motor.force, 0);
}

TEST(Water, ALighterBodyRisesAndAHeavierOneSinksSlowerThanInAir) {
  // force 4: a crate of 1 m² weighs density × 9.81 N.
  struct Case {
    float density;
    bool rises;
  };
  // At density 0.3 the crate weighs 2.94 N, less than the 4 N of lift, and rises. At density 1 it
  // weighs 9.81 N, so it sinks with 5.81 N left to pull it down.
  for (Case c : {Case{0.3f, true}, Case{1, false}}) {
    FigureWorld lab;
    lab.world.Build([&] {
      engine::GameObject& pool = lab.world.CreateObject("Water");
      pool.transform().SetPosition({0, 10});
      auto& area = pool.AddComponent<engine::BoxCollider2D>();
      // The pool spans x from -3 to 3 and y from 6 to 14. The dry crate at x = 20 is well outside,
      // and half a second of free fall is only about 1.2 m, so the wet one cannot leave through
      // the bottom.
      area.SetSize({6, 8});
      // A trigger lets the crate pass into the water; a solid collider would push it out.
      area.SetIsTrigger(true);
      pool.AddComponent<vendle::Water>().force = 4;
    });
    engine::Rigidbody2D& wet = Crate(lab, {0, 10}, c.density);
    engine::Rigidbody2D& dry = Crate(lab, {20, 10}, c.density);
    lab.Run(0.5f);
    EXPECT_EQ(wet.position().y > 10, c.rises) << c.density;
    EXPECT_GT(wet.position().y, dry.position().y) << c.density;
  }
}

TEST(Gravity, OffWhileEnabledAndStandardAgainWhenAnyGoes) {
  FigureWorld lab;
  auto& physics = lab.world.Get<engine::Physics2D>();
  // Neither zero nor the standard pull, so the last check can tell a reset to the standard from a
  // return to the earlier value.
  physics.SetGravity({0, -3});
  vendle::Gravity* zones[2] = {};
  lab.world.Build([&] {
    for (auto*& zone : zones) zone = &lab.world.CreateObject("Zone").AddComponent<vendle::Gravity>();
  });
  EXPECT_EQ(physics.gravity(), engine::Vec2(0, 0));
  lab.world.Destroy(zones[0]->gameObject());
  lab.Run(0.02f);
  // The second zone is still enabled although gravity is back: zones are not counted, and the
  // first to go ends weightlessness for all of them.
  EXPECT_TRUE(zones[1]->enabled());
  EXPECT_EQ(physics.gravity(), vendle::Gravity::kStandard);
}

// The upright support rests while the world is weightless and eases back in after, unless
// the figure is limp then.
TEST(Gravity, AFiguresSupportRestsWhileWeightless) {
  FigureWorld lab;
  vendle::StickmanController& figure = lab.Spawn();
  auto* upright = figure.rag->ragdoll->gameObject().GetComponentInChildren<vendle::KeepUpright>();
  engine::ConstantForce2D* push = nullptr;
  // The figure's own support gets an extra constant force, to show that such a component on the
  // same object is switched off and on together with it.
  lab.world.Build([&] { push = &upright->gameObject().AddComponent<engine::ConstantForce2D>(); });
  vendle::Gravity* zone = nullptr;
  lab.world.Build([&] { zone = &lab.world.CreateObject("Zone").AddComponent<vendle::Gravity>(); });
  lab.Run(0.1f);
  EXPECT_FALSE(upright->enabled());
  EXPECT_FALSE(push->enabled());

  zone->SetEnabled(false);
  lab.Run(0.1f);
  EXPECT_TRUE(upright->enabled());
  EXPECT_TRUE(push->enabled());
  EXPECT_LT(upright->easeFactor(), 1);  // eased in, not snapped

  zone->SetEnabled(true);
  lab.Run(0.1f);
  // The figure goes limp while weightless, so when gravity returns the support must stay off
  // because of the limpness alone. Releasing the input afterwards brings it back with no further
  // change to the zone.
  figure.inputs.ragdoll = true;
  lab.Run(0.1f);
  zone->SetEnabled(false);
  lab.Run(0.1f);
  EXPECT_FALSE(upright->enabled()) << "a limp figure stays slack";
  figure.inputs.ragdoll = false;
  lab.Run(0.1f);
  EXPECT_TRUE(upright->enabled());
}

TEST(Gravity, AZoneFloatsTheWorldWhileAFigureIsInside) {
  FigureWorld lab;
  auto& physics = lab.world.Get<engine::Physics2D>();
  lab.world.Build([&] {
    lab.world.Instantiate(*lab.world.resources().Load(content::kZeroGravityZonePrefab),
                          {10, 0, 0}, 0);
  });
  vendle::StickmanController& figure = lab.Spawn();
  lab.Run(0.2f);
  // The zone exists but the figure is not in it, so gravity is untouched, unlike the bare Gravity
  // component in the tests above, which acts as soon as it is enabled.
  EXPECT_EQ(physics.gravity(), vendle::Gravity::kStandard);
  figure.rag->transform().SetPosition({10, 0.5f, 0});
  lab.Run(0.2f);
  EXPECT_EQ(physics.gravity(), engine::Vec2(0, 0));
  figure.rag->transform().SetPosition({-10, 0.5f, 0});
  lab.Run(0.2f);
  EXPECT_EQ(physics.gravity(), vendle::Gravity::kStandard);
}

TEST(BloodStreamLimiter, RemovesItsStreamSixSecondsAfterItFirstPlays) {
  FigureWorld lab;
  engine::ParticleSystem* stream = nullptr;
  lab.world.Build([&] {
    engine::GameObject& spout = lab.world.CreateObject("Blood Stream");
    stream = &spout.AddComponent<engine::ParticleSystem>();
    stream->playOnAwake = false;
    spout.AddComponent<vendle::BloodStreamLimiter>();
  });
  // The Ref turns false once the stream is destroyed, whereas the raw pointer would dangle; the
  // last checks go through the Ref for that reason.
  engine::Ref<engine::ParticleSystem> alive(stream);
  // Longer than the six seconds of the limit, so a countdown that began at creation instead of at
  // the first play would fail here.
  lab.Run(10);
  ASSERT_TRUE(alive) << "an effect that never played stays";
  stream->Play();
  lab.Run(5.9f);
  EXPECT_TRUE(alive);
  // The two runs stop at 5.9 s and 6.1 s after Play, one on each side of the limit.
  lab.Run(0.2f);
  EXPECT_FALSE(alive);
}

TEST(BloodStreamLimiter, ASeveredLimbSpurtsBlood) {
  FigureWorld lab;
  vendle::StickmanController& figure = lab.Spawn();
  engine::Transform& arm = *figure.rag->ragdoll->Find("LeftForearm");
  auto* stream = arm.Find("Blood Stream")->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(stream->isPlaying());
  // With a break force of 0 the slightest load breaks the joint, which severs the forearm without
  // needing a blow.
  arm.gameObject().GetComponent<engine::HingeJoint2D>()->breakForce = 0;
  lab.Run(0.1f);
  EXPECT_TRUE(stream->isPlaying());
  EXPECT_GT(stream->particleCount(), 0);
}

}  // namespace
