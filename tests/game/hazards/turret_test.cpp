#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "content/prefabs/hazards.h"
#include "engine/core/math.h"
#include "engine/net/network_writer.h"
#include "engine/physics/colliders.h"
#include "game/common/layers.h"
#include "game/hazards/level_auto_turret.h"
#include "game/player/stickman_controller.h"
#include "game/weapons/bullet.h"
#include "game/weapons/firearm.h"
#include "game/weapons/launch_velocity.h"
#include "tests/game/hazards/hazard_yard.h"

namespace {

using testing_support::HazardYard;
using testing_support::MechanismSession;
using testing_support::Peer;
using vendle::LevelAutoTurret;
using vendle::StickmanLimb;

// The turret stands to the right of the figures, switched off until a test arms it. Its eye
// is 0.8 above its foot.
constexpr engine::Vec2 kTurretAt{8, 0};
constexpr engine::Vec2 kEye{8, 0.8f};

// A yard with the turret and, when `wallLayer` is given, a tall wall on that layer between it
// and the figures.
struct TurretYard : HazardYard {
  explicit TurretYard(std::optional<int> wallLayer = std::nullopt, bool withClient = false)
      : HazardYard(
            [wallLayer](engine::World& world) {
              Place(world, content::kTurretPrefab, kTurretAt)
                  .GetComponent<LevelAutoTurret>()
                  ->active = false;
              if (wallLayer) {
                content::StaticBlock(world, "Wall", {4, 2}, {0.5f, 4}, {}).layer = *wallLayer;
              }
            },
            withClient),
        turret(MechanismSession::Find<LevelAutoTurret>(*host)) {}

  std::vector<vendle::LaunchVelocity*> Shots() {
    return host->world->FindObjectsOfType<vendle::LaunchVelocity>();
  }

  LevelAutoTurret* turret;
};

bool SameAngle(float a, float b) {
  return std::fabs(engine::math::DeltaAngle(a, b)) < 1e-3f;
}

TEST(TurretSight, AWallInTheMaskHidesTheFigureAndOneOutsideItDoesNot) {
  struct Case {
    const char* name;
    std::optional<int> wallLayer;
    bool seen;
  };
  const Case cases[] = {
      {"in the open", std::nullopt, true},
      {"behind a wall", vendle::Layers::kDefault, false},
      {"behind a guide the sight passes", vendle::Layers::kGuide, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurretYard yard(c.wallLayer);
    ASSERT_TRUE(yard.ready);
    StickmanLimb* target = yard.turret->Target(*yard.host->local()->rag);
    EXPECT_EQ(target != nullptr, c.seen);
    if (target) {
      EXPECT_EQ(target->GetComponentInParent<vendle::Player>(), yard.host->local());
    }
  }
}

TEST(TurretSight, OfTwoLimbsAtTheSameDistanceTheFirstInTheListWins) {
  TurretYard yard;
  ASSERT_TRUE(yard.ready);
  engine::World& world = *yard.host->world;
  // Round parts mirrored about the turret's eye: their rays are exactly as long.
  auto part = [&](float x) {
    engine::GameObject& object = world.CreateObject("Limb");
    object.transform().SetPosition({x, 3, 0});
    object.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
    return &object.AddComponent<StickmanLimb>();
  };
  StickmanLimb* left = part(kEye.x - 5);
  StickmanLimb* right = part(kEye.x + 5);
  yard.session.Step();
  vendle::Ragdoll& body = *yard.host->local()->rag;
  body.limbs = {left, right};
  EXPECT_EQ(yard.turret->Target(body), left);
  body.limbs = {right, left};
  EXPECT_EQ(yard.turret->Target(body), right);
}

// Health is the share of the controller's limbs still there; a missing entry counts as lost.
TEST(TurretAim, OnlyAFigureAboveHalfHealthIsAimedAtAndShotInTheFirstStepItIsSeen) {
  struct Case {
    const char* name;
    size_t kept;  // of the controller's limbs, then one lost
    bool aimed;
  };
  const Case cases[] = {
      {"exactly half", 1, false},
      {"two thirds", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurretYard yard;
    ASSERT_TRUE(yard.ready);
    auto& limbs = yard.host->local()->controller->limbs;
    limbs.resize(c.kept);
    limbs.emplace_back();
    float before = yard.turret->angle;
    yard.turret->Enable();
    yard.session.Step();
    EXPECT_EQ(!SameAngle(yard.turret->angle, before), c.aimed);
    EXPECT_EQ(yard.Shots().size(), c.aimed ? 1u : 0u);
  }
}

TEST(TurretAim, AShotLeavesAlongThePreviousStepsAimAtMostOncePerSecond) {
  TurretYard yard;
  ASSERT_TRUE(yard.ready);
  float firstAim = yard.turret->angle;  // the template looks straight up
  yard.turret->Enable();
  yard.session.Step();
  ASSERT_EQ(yard.Shots().size(), 1u);
  EXPECT_TRUE(SameAngle(vendle::DirectionAngle(yard.Shots()[0]->velocity), firstAim));
  float aimed = yard.turret->angle;
  EXPECT_FALSE(SameAngle(aimed, firstAim));

  int steps = 0;
  while (yard.Shots().size() < 2 && steps < 100) {
    aimed = yard.turret->angle;
    yard.session.Step();
    ++steps;
  }
  ASSERT_EQ(yard.Shots().size(), 2u);
  // fireRate 1 at 50 steps a second; the frame clock may round one step later.
  EXPECT_GE(steps, 50);
  EXPECT_LE(steps, 51);
  EXPECT_NEAR(engine::math::DeltaAngle(vendle::DirectionAngle(yard.Shots()[1]->velocity), aimed),
              0, 0.01f);
}

TEST(TurretAim, WithNobodyInSightItSweepsAndEveryPeerTurnsTheHeadToTheServersAngle) {
  TurretYard yard(vendle::Layers::kDefault, true);
  ASSERT_TRUE(yard.ready);
  yard.turret->Enable();
  for (int step = 0; step < 30; ++step) {
    yard.session.Step();
    float expected = static_cast<float>(std::sin(yard.host->world->time().time)) * 90 + 90;
    ASSERT_NEAR(yard.turret->angle, expected, 1e-3f);
    ASSERT_TRUE(SameAngle(yard.turret->head->rotation(), yard.turret->angle));
  }

  // Switched off it holds its last angle, and the client's head comes to the same.
  yard.turret->Disable();
  yard.session.Step();
  float held = yard.turret->angle;
  LevelAutoTurret* copy = MechanismSession::Find<LevelAutoTurret>(*yard.client);
  EXPECT_TRUE(yard.session.StepUntil([&] { return SameAngle(copy->angle, held); }, 1));
  yard.session.Step();
  EXPECT_TRUE(SameAngle(yard.turret->angle, held));
  EXPECT_TRUE(SameAngle(copy->head->rotation(), held));
}

// Each class level that declares variables writes the whole mask, then its own set variables.
TEST(TurretState, ADeltaWritesTheMaskOncePerClassLevel) {
  using Bytes = std::vector<uint8_t>;
  engine::World world(testing_support::Quiet());
  LevelAutoTurret* turret = nullptr;
  world.Build([&] {
    engine::GameObject& object = world.CreateObject("Turret");
    object.AddComponent<engine::NetworkIdentity>();
    turret = &object.AddComponent<LevelAutoTurret>();
  });
  struct Case {
    const char* name;
    bool active;
    float angle;
    Bytes delta;
  };
  const Case cases[] = {
      {"switched on", true, 0, {0x01, 0x01, 0x01}},
      {"turned", false, 1, {0x02, 0x02, 0x00, 0x00, 0x80, 0x3F}},
      {"switched on and turned", true, 1, {0x03, 0x01, 0x03, 0x00, 0x00, 0x80, 0x3F}},
  };
  EXPECT_EQ(turret->active.changeBit(), 1u);
  EXPECT_EQ(turret->angle.changeBit(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    turret->active = false;
    turret->angle = 0.0f;
    turret->ClearSyncVarDirtyBits();
    turret->active = c.active;
    turret->angle = c.angle;
    engine::NetworkWriter delta;
    turret->SerializeDelta(delta);
    EXPECT_EQ(delta.data(), c.delta);
  }
}

}  // namespace
