// Hazards through the engine against the same work in Box2D alone.
//
// BM_TurretStep: T active turrets over a row of 32 players' figures of 11 limbs each, one fixed
// step per iteration. Every step each turret casts a sight ray at every limb of every figure
// and aims at the nearest it sees; Box2D alone casts the same rays through the same bodies and
// steps the world. The turrets hold their fire, so every step sees the same figures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bench/bench_session.h"
#include "bench/raw_figure.h"
#include "bench/steady.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/player/player_template.h"
#include "content/prefabs/hazards.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_server.h"
#include "engine/physics/colliders.h"
#include "game/hazards/level_auto_turret.h"
#include "game/player/player.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kPlayers = 32;
constexpr float kFigureSpacing = 2.5f;
constexpr float kGroundWidth = 200;
constexpr float kTurretHeight = 6;
// The figures land and stand before the timing starts.
constexpr int kSettleSteps = 100;

float FigureX(int i) {
  return static_cast<float>(i) * kFigureSpacing;
}

// Turrets spread evenly above the row.
b2Vec2 TurretAt(int i, int count) {
  float span = FigureX(kPlayers - 1);
  return {span * (static_cast<float>(i) + 0.5f) / static_cast<float>(count), kTurretHeight};
}

// Engine ------------------------------------------------------------------------------------

void EngineTurretStep(benchmark::State& state) {
  const int turrets = static_cast<int>(state.range(0));
  engine::MemoryNetwork network;  // outlives the World, whose transport stops on it
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  engine::MemoryTransport* transport = nullptr;
  world.Build([&] {
    transport = &world.CreateObject("Transport").AddComponent<engine::MemoryTransport>();
    transport->network = &network;
    engine::GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({kGroundWidth / 2 - 20, -0.5f});
    ground.AddComponent<engine::BoxCollider2D>().SetSize({kGroundWidth, 1});
  });
  auto& server = world.Get<engine::NetworkServer>();
  server.Listen(*transport);
  const engine::Prefab& turretPrefab = *world.resources().Load(content::kTurretPrefab);
  for (int i = 0; i < turrets; ++i) {
    b2Vec2 at = TurretAt(i, turrets);
    engine::GameObject& turret = world.Instantiate(turretPrefab, {at.x, at.y, 0}, 0);
    turret.GetComponent<vendle::LevelAutoTurret>()->nextFireTime =
        std::numeric_limits<double>::infinity();
    server.Spawn(turret);
  }
  const engine::Prefab& playerPrefab = *world.resources().Load(content::kPlayerPrefab);
  for (int i = 0; i < kPlayers; ++i) {
    engine::GameObject& object = world.Instantiate(playerPrefab);
    auto* player = object.GetComponent<vendle::Player>();
    player->lastSpawnpoint = engine::Vec3{FigureX(i), 0, 0};
    player->ragdollCount = 1;
    server.Spawn(object);
  }
  for (int i = 0; i < kSettleSteps; ++i) world.Tick(kStep);
  for (auto _ : state) world.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * turrets * kPlayers * content::figure::kLimbCount);
}

// Box2D alone -------------------------------------------------------------------------------

// The nearest fixture along a ray, as the engine's sight ray finds it.
class Nearest final : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& /*normal*/,
                      float fraction) override {
    hit = fixture;
    this->fraction = fraction;
    return fraction;
  }
  b2Fixture* hit = nullptr;
  float fraction = 1;
};

void RawTurretStep(benchmark::State& state) {
  const int turrets = static_cast<int>(state.range(0));
  constexpr float kRange = vendle::LevelAutoTurret::kSightRange;
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  groundDef.position.Set(kGroundWidth / 2 - 20, -0.5f);
  b2PolygonShape groundBox;
  groundBox.SetAsBox(kGroundWidth / 2, 0.5f);
  world.CreateBody(&groundDef)->CreateFixture(&groundBox, 0);
  std::vector<std::vector<b2Body*>> limbs;
  for (int i = 0; i < kPlayers; ++i) {
    std::vector<b2Body*> parts = bench::AddRawFigure(world, FigureX(i));
    parts.resize(content::figure::kLimbCount);
    limbs.push_back(parts);
  }
  std::vector<b2Vec2> eyes;
  for (int i = 0; i < turrets; ++i) eyes.push_back(TurretAt(i, turrets) + b2Vec2(0, 0.8f));
  for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) {
    for (const b2Vec2& eye : eyes) {
      float angle = 0;
      for (const auto& figure : limbs) {
        b2Body* target = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (b2Body* limb : figure) {
          b2Vec2 toward = limb->GetPosition() - eye;
          toward.Normalize();
          Nearest nearest;
          world.RayCast(&nearest, eye, eye + kRange * toward);
          if (!nearest.hit || nearest.hit->GetBody() != limb) continue;
          if (nearest.fraction * kRange < best) {
            best = nearest.fraction * kRange;
            target = limb;
          }
        }
        if (target) {
          b2Vec2 d = target->GetPosition() - eye;
          angle = std::atan2(d.y, d.x) * engine::kRad2Deg;
        }
      }
      benchmark::DoNotOptimize(angle);
    }
    world.Step(kStep, 8, 3);
  }
  state.SetItemsProcessed(state.iterations() * turrets * kPlayers * content::figure::kLimbCount);
}

const bool kRegistered = [] {
  bench::RegisterSides("BM_TurretStep", {{"Engine", EngineTurretStep}, {"RawBox2D", RawTurretStep}},
                       {{1, 20}, {8, 10}}, benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
