// The upright support, the ground probes, the ground mover and self-collision.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/constant_force2d.h"
#include "game/common/layers.h"
#include "game/player/character_controller2d.h"
#include "game/player/grounded.h"
#include "game/player/keep_upright.h"
#include "game/player/no_collide_children.h"
#include "game/player/player.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;

// The numbers in the names are layers. A collider without a body, a static one and a dynamic one
// each get their own verdict from the support and from the probe.
enum class Ground { kNoBody, kStatic, kDynamicOn11, kDynamicOn0, kKinematicOn11, kTrigger };

// A floating probe above one piece of ground, below a player.
struct ProbeRig {
  // The density in the constructor and the inertia in the turning test both rest on this radius,
  // so the mass stays 1 whatever its value.
  static constexpr float kDiscRadius = 0.05f;

  explicit ProbeRig(Ground kind) {
    world.Build([&] {
      engine::GameObject& ground = world.CreateObject("Ground");
      ground.transform().SetPosition({0, -0.5f});
      // Only kDynamicOn0 leaves the dynamic ground layer. The other kinds share it, so where their
      // results differ the body type or the trigger flag is the cause, not the layer.
      ground.layer = kind == Ground::kDynamicOn0 ? 0 : vendle::Layers::kDynamicGround;
      if (kind == Ground::kStatic || kind == Ground::kDynamicOn11 || kind == Ground::kDynamicOn0 ||
          kind == Ground::kKinematicOn11) {
        auto& body = ground.AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0);
        if (kind == Ground::kStatic) body.SetBodyType(engine::RigidbodyType2D::Static);
        if (kind == Ground::kKinematicOn11) body.SetBodyType(engine::RigidbodyType2D::Kinematic);
      }
      auto& box = ground.AddComponent<engine::BoxCollider2D>();
      // The box is 1 tall and centred at y = -0.5, so its top lies at y = 0. A part's y position
      // is therefore its height above the ground, 0.5 at the start.
      box.SetSize({4, 1});
      box.SetIsTrigger(kind == Ground::kTrigger);

      engine::GameObject& owner = world.CreateObject("Player");
      player = &owner.AddComponent<vendle::Player>();
      engine::GameObject& part = world.CreateObject("Torso", &owner.transform());
      part.transform().SetPosition({0, 0.5f});
      part.layer = vendle::Layers::kStickman;
      body = &part.AddComponent<engine::Rigidbody2D>();
      body->SetGravityScale(0);
      auto& disc = part.AddComponent<engine::CircleCollider2D>();
      disc.SetRadius(kDiscRadius);
      disc.SetDensity(1 / (engine::kPi * kDiscRadius * kDiscRadius));  // 1 kg
      limb = &part.AddComponent<vendle::StickmanLimb>();
      // The support refers to this limb, but the limb stays disabled so that it adds no updates of
      // its own to the rig.
      limb->SetEnabled(false);
      upright = &part.AddComponent<vendle::KeepUpright>();
      upright->angle = 0;
      // A ray of length 1 and a force of 1 make the push equal to the bare factor k, which the
      // push test below compares with directly.
      upright->distance = 1;
      upright->force = 1;
      upright->layerMask = vendle::Layers::kStandable;
      upright->limb = limb;
      probe = &part.AddComponent<vendle::Grounded>();
      probe->range = 1;
      probe->layerMask = vendle::Layers::kStandable;
    });
  }

  // The world owns the objects. The pointers below are filled inside Build and are good only as
  // long as the rig lives.
  engine::World world{testing_support::Quiet()};
  vendle::Player* player = nullptr;
  engine::Rigidbody2D* body = nullptr;
  vendle::StickmanLimb* limb = nullptr;
  vendle::KeepUpright* upright = nullptr;
  vendle::Grounded* probe = nullptr;
};

// The support and the ground probe write the same flag on the player, so each is judged while the
// other is disabled.
TEST(Probes, WhatCountsAsGround) {
  struct Case {
    Ground ground;
    bool upright;  // the support stands on it
    bool probe;    // the ground probe stands on it
  };
  for (Case c :
       {Case{Ground::kNoBody, true, true}, Case{Ground::kStatic, true, true},
        Case{Ground::kDynamicOn11, true, false}, Case{Ground::kDynamicOn0, false, false},
        Case{Ground::kKinematicOn11, false, false}, Case{Ground::kTrigger, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.ground));
    ProbeRig rig(c.ground);
    rig.world.Tick(0.02f);
    rig.probe->SetEnabled(false);  // the support alone writes the flag
    rig.world.Tick(0.02f);
    EXPECT_EQ(rig.player->grounded, c.upright);
    float vy = rig.body->velocity().y;
    // The body has no gravity, so its upward speed grows in this tick only if the support pushes.
    // Without accepted ground the speed stays equal and the strict comparison is false.
    rig.world.Tick(0.02f);
    EXPECT_EQ(rig.body->velocity().y > vy, c.upright) << "pushed up";

    rig.probe->SetEnabled(true);
    // For kDynamicOn11 the support has just left the flag true, so the next tick has to clear it.
    // A probe that only ever set the flag would fail here.
    rig.upright->SetEnabled(false);
    rig.world.Tick(0.02f);
    EXPECT_EQ(rig.player->grounded, c.probe);
    if (c.probe) {
      EXPECT_NEAR(rig.probe->distance, rig.body->position().y, 0.02f);
    }
  }
}

TEST(Probes, PushGrowsAsTheGroundComesCloser) {
  // k = clamp(distance / hit distance, 0, 10): 1 at the end of the ray, 10 at a tenth of it.
  for (float height : {0.9f, 0.5f, 0.2f, 0.08f}) {
    ProbeRig rig(Ground::kStatic);
    rig.body->transform().SetPosition({0, height});
    rig.world.Tick(0.02f);
    // The speed is sampled on both sides of a single tick, so the difference is the work of one
    // push.
    float vy = rig.body->velocity().y;
    rig.world.Tick(0.02f);
    float k = std::min(1 / height, 10.0f);
    // Speed gained times mass over the step gives the force. At height 0.5, k is 2 and the 1 kg
    // disc gains about 0.04 in a step; at 0.08 the ratio 12.5 is cut to 10. The margin of 5%
    // allows for the small drift between ticks.
    EXPECT_NEAR((rig.body->velocity().y - vy) * rig.body->mass() / 0.02f, k, 0.05f * k) << height;
  }
}

TEST(Probes, GroundProbeNeedsAPlayer) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto* probe = Body(figure).gameObject().GetComponentInChildren<vendle::Grounded>();
  ASSERT_NE(probe, nullptr);
  // This figure was spawned without a player, so its probe has no flag to write and must have
  // switched itself off.
  EXPECT_FALSE(probe->enabled());
  EXPECT_FALSE(probe->player);
}

TEST(KeepUpright, ZeroGravitySwitchesSupportAndConstantForcesOff) {
  FigureWorld lab;
  // Gravity is zero before the figure exists, so its components meet it from their first tick on.
  lab.world.Get<engine::Physics2D>().SetGravity({0, 0});
  engine::ConstantForce2D* forces[2] = {};
  vendle::KeepUpright* upright = nullptr;
  lab.world.Build([&] {
    auto& figure = content::SpawnFigure(lab.world, {0, 0});
    engine::Transform& torso = *figure.rag->ragdoll->Find("Torso");
    upright = torso.gameObject().GetComponent<vendle::KeepUpright>();
    forces[0] = &torso.gameObject().AddComponent<engine::ConstantForce2D>();
    // The second force sits on a child of the torso, so the switch has to reach below the
    // support's own object.
    forces[1] = &torso.Find("GroundCheck")->gameObject().AddComponent<engine::ConstantForce2D>();
  });
  lab.world.Tick(0.02f);
  ASSERT_NE(upright, nullptr);
  auto* figure = lab.world.FindObjectOfType<vendle::StickmanController>();
  for (int frame = 0; frame < 3; ++frame) {
    figure->inputs.ragdoll = false;  // the feeder writes the switch every frame
    lab.world.Tick(0.02f);
  }
  EXPECT_FALSE(upright->enabled());
  EXPECT_FALSE(forces[0]->enabled());
  EXPECT_FALSE(forces[1]->enabled());
}

TEST(KeepUpright, TurnsBackThroughAWholeTurn) {
  ProbeRig rig(Ground::kNoBody);
  rig.body->transform().SetPosition({0, 5});  // no ground in reach
  rig.body->SetAngularDrag(2);
  // About two radians per second of natural frequency: I = m r² / 2 for the probe's disc.
  float inertia = rig.body->mass() * ProbeRig::kDiscRadius * ProbeRig::kDiscRadius / 2;
  // The factor kDeg2Rad turns a torque per radian into one per degree. 4 times the inertia per
  // radian gives a frequency of sqrt(4) = 2.
  rig.upright->torque = 4 * inertia * engine::kDeg2Rad;
  // 360 degrees looks the same as upright, but the body has to unwind the whole turn to reach 0.
  rig.body->SetRotation(360);
  float lowest = 360;
  // 1000 ticks of 0.02 are 20 seconds, long enough for the damped swing to die down.
  for (int i = 0; i < 1000; ++i) {
    rig.world.Tick(0.02f);
    lowest = std::min(lowest, rig.body->rotation());
  }
  EXPECT_LT(lowest, 10) << "a wrapped angle would have left the body at 360";
  EXPECT_NEAR(rig.body->rotation(), 0, 5);
}

TEST(KeepUpright, DestroysItselfWhenAWatchedLimbIsLost) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto* upright = Body(figure).gameObject().GetComponentInChildren<vendle::KeepUpright>();
  ASSERT_GE(upright->limb->childLimbs.size(), 3u);
  // The reference turns empty when the component is destroyed, so the check at the end does not
  // touch a dead pointer.
  engine::Ref<vendle::KeepUpright> watch(upright);
  lab.world.Destroy(*upright->limb->childLimbs[1]);
  lab.Run(0.06f);
  EXPECT_FALSE(watch);
}

TEST(CharacterController2D, LowCeilingSlowsTheWalkAndSaysSoOnce) {
  FigureWorld lab;
  // The ceiling hangs just above the ceiling probe of a standing figure, from x = 3 to 9.
  float bottom = content::figure::kHeadTopY + 0.05f;
  lab.world.Build([&] { lab.Box("Ceiling", {6, bottom + 0.25f}, {6, 0.5f}); });
  auto& figure = lab.Spawn();
  std::vector<bool> events;
  Body(figure).characterController->OnCrouchEvent.Add(
      [&](bool crouching) { events.push_back(crouching); });
  figure.movementEnabled = true;
  figure.inputs.input = 1;
  float free = 0, under = 0;
  int freeSteps = 0, underSteps = 0;
  float walk = 10 * figure.walkSpeed;
  lab.Run(8, [&] {
    float x = Torso(figure).position().x;
    float vx = Torso(figure).velocity().x;
    // Both windows keep clear of the ceiling's edges at 3 and 9, and the first also skips the
    // start from rest, so each average covers steady walking only.
    if (x > 1.5f && x < 2.4f) free += vx, ++freeSteps;
    if (x > 4 && x < 8) under += vx, ++underSteps;
  });
  // With no step under the ceiling the average below would divide by zero.
  ASSERT_GT(underSteps, 0);
  EXPECT_NEAR(free / freeSteps, walk, 0.15f * walk);
  EXPECT_NEAR(under / underSteps, 0.36f * walk, 0.1f * walk);
  // One event on entering and one on leaving: a probe that flickered under the ceiling would add
  // more.
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_GT(Torso(figure).position().x, 10);
}

TEST(CharacterController2D, NoSteeringInTheAir) {
  FigureWorld lab;
  auto& figure = lab.Spawn({0, 6});
  figure.movementEnabled = true;
  figure.inputs.input = 1;
  lab.Run(0.4f);
  EXPECT_FALSE(Body(figure).characterController->m_Grounded);
  EXPECT_NEAR(Torso(figure).velocity().x, 0, 0.3f);
  // The input has been held since the start and only this flag changes, so the sideways speed that
  // follows is owed to it.
  Body(figure).characterController->m_AirControl = true;
  lab.Run(0.3f);
  EXPECT_GT(Torso(figure).velocity().x, 1);
}

TEST(NoCollideChildren, EveryPairOfTheBodyIgnoresEachOther) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  auto colliders = Body(figure).gameObject().GetComponentsInChildren<engine::Collider2D>();
  auto& physics = lab.world.Get<engine::Physics2D>();
  // There are more colliders than body parts, and the loops below must cover the extra ones too.
  ASSERT_GT(colliders.size(), static_cast<size_t>(content::figure::kPartCount));
  for (auto* a : colliders) {
    for (auto* b : colliders) EXPECT_TRUE(physics.GetIgnoreCollision(*a, *b));
  }
  auto& second = lab.Spawn({3, 0});
  auto* foreign = Torso(second).gameObject().GetComponent<engine::Collider2D>();
  // Ignoring must stay within one figure, or two figures would pass through each other.
  EXPECT_FALSE(physics.GetIgnoreCollision(*colliders[0], *foreign));
}

}  // namespace
