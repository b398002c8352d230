// Weapons through the engine against the same work in Box2D alone.
//
// BM_Bullets: N bullets from the bullet template in flight (continuous collision) through a level
// with 16 figures, one fixed step per iteration. The bullets are fired again every second of
// game time, outside the timing, before they would expire.
// BM_Explosion: the start of one explosion among F figures: the circle query, an impulse per
// collider and the camera shake it starts; Box2D alone runs the same query and impulses.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "bench/bench_session.h"
#include "bench/raw_figure.h"
#include "content/content.h"
#include "content/player/player_template.h"
#include "content/player/stickman.h"
#include "content/prefabs/weapons.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/character_controller2d.h"
#include "game/player/grounded.h"
#include "game/player/keep_upright.h"
#include "game/weapons/explosion.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kFigures = 16;
constexpr float kFigureSpacing = 2.5f;
constexpr float kGroundWidth = 400;
constexpr int kRefireSteps = 50;
// The limp figures come to rest before the bullets fly; every run then measures whole volleys.
constexpr int kSettleSteps = 200;
constexpr int kIterations = 10 * kRefireSteps;
constexpr float kBulletSpeed = 60;
constexpr float kBulletRadius = 0.04f;
constexpr float kBulletMass = 0.05f;

// Where bullet i starts: in rows behind the line of figures, at the heights of their bodies.
b2Vec2 BulletStart(int64_t i) {
  return {-2 - static_cast<float>(i % 20), 0.3f + static_cast<float>(i / 20 % 25) * 0.12f};
}

float FigureX(int i) {
  return static_cast<float>(i) * kFigureSpacing;
}

// Engine ------------------------------------------------------------------------------------

void Ground(engine::World& world) {
  engine::GameObject& ground = world.CreateObject("Ground");
  ground.transform().SetPosition({kGroundWidth / 2 - 50, -0.5f});
  ground.AddComponent<engine::BoxCollider2D>().SetSize({kGroundWidth, 1});
}

// The figure's bodies and joints from its template, limp as Box2D alone leaves them: the
// upright support, ground mover and probe that a player's controller drives are switched off.
void EngineFigure(engine::World& world, engine::Vec2 at) {
  engine::GameObject& body = world.Instantiate(*world.resources().Load(content::kStickmanPrefab));
  body.transform().SetPosition(at);
  for (auto* upright : body.GetComponentsInChildren<vendle::KeepUpright>())
    upright->SetEnabled(false);
  for (auto* mover : body.GetComponentsInChildren<vendle::CharacterController2D>()) {
    mover->SetEnabled(false);
  }
  for (auto* probe : body.GetComponentsInChildren<vendle::Grounded>()) probe->SetEnabled(false);
}

void FireEngineBullets(engine::World& world, std::vector<engine::GameObject*>& bullets,
                       int64_t count) {
  for (engine::GameObject* bullet : bullets) world.Destroy(*bullet);
  bullets.clear();
  const engine::Prefab& prefab = *world.resources().Load(content::kBulletPrefab);
  for (int64_t i = 0; i < count; ++i) {
    b2Vec2 at = BulletStart(i);
    engine::GameObject& bullet = world.Instantiate(prefab, {at.x, at.y, 0}, 0);
    bullet.GetComponent<engine::Rigidbody2D>()->SetVelocity({kBulletSpeed, 0});
    bullets.push_back(&bullet);
  }
  world.Tick(0);  // the destroys of the old ones
}

void EngineBullets(benchmark::State& state) {
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  world.Build([&] {
    Ground(world);
    for (int i = 0; i < kFigures; ++i) EngineFigure(world, {FigureX(i), 0});
  });
  for (int i = 0; i < kSettleSteps; ++i) world.Tick(kStep);
  std::vector<engine::GameObject*> bullets;
  FireEngineBullets(world, bullets, state.range(0));
  int steps = 0;
  for (auto _ : state) {
    world.Tick(kStep);
    if (++steps % kRefireSteps == 0) {
      state.PauseTiming();
      FireEngineBullets(world, bullets, state.range(0));
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Box2D alone -------------------------------------------------------------------------------

void RawGround(b2World& world) {
  b2BodyDef def;
  def.position.Set(kGroundWidth / 2 - 50, -0.5f);
  b2PolygonShape box;
  box.SetAsBox(kGroundWidth / 2, 0.5f);
  world.CreateBody(&def)->CreateFixture(&box, 0);
}

void FireRawBullets(b2World& world, std::vector<b2Body*>& bullets, int64_t count) {
  for (b2Body* bullet : bullets) world.DestroyBody(bullet);
  bullets.clear();
  for (int64_t i = 0; i < count; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.position = BulletStart(i);
    def.linearVelocity.Set(kBulletSpeed, 0);
    b2Body* bullet = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kBulletRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kBulletMass / (engine::kPi * kBulletRadius * kBulletRadius);
    fixture.filter.groupIndex = -2;  // bullets fly through each other, as on their layer
    bullet->CreateFixture(&fixture);
    bullets.push_back(bullet);
  }
}

void RawBullets(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  RawGround(world);
  for (int i = 0; i < kFigures; ++i) bench::AddRawFigure(world, FigureX(i));
  for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
  std::vector<b2Body*> bullets;
  FireRawBullets(world, bullets, state.range(0));
  int steps = 0;
  for (auto _ : state) {
    world.Step(kStep, 8, 3);
    if (++steps % kRefireSteps == 0) {
      state.PauseTiming();
      FireRawBullets(world, bullets, state.range(0));
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Explosions --------------------------------------------------------------------------------

// Figures in rows of eight around the explosion at the origin.
b2Vec2 FigureAround(int64_t i) {
  return {(static_cast<float>(i % 8) - 3.5f) * 2, (static_cast<float>(i / 8) - 3.5f) * 2};
}

void EngineExplosion(benchmark::State& state) {
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  vendle::Explosion* explosion = nullptr;
  world.Build([&] {
    content::BuildCameraHolder(world);
    for (int64_t i = 0; i < state.range(0); ++i) {
      b2Vec2 at = FigureAround(i);
      EngineFigure(world, {at.x, at.y});
    }
    explosion = &world.CreateObject("Explosion").AddComponent<vendle::Explosion>();
    explosion->power = content::kExplosionPower;
  });
  world.Get<engine::Physics2D>().autoSimulation = false;
  world.Tick(kStep);
  for (auto _ : state) {
    explosion->Start();
    explosion->StopAllSequences();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

class RawOverlap final : public b2QueryCallback {
 public:
  RawOverlap(b2Vec2 center, float radius) {
    circle_.m_p = center;
    circle_.m_radius = radius;
  }
  bool ReportFixture(b2Fixture* fixture) override {
    b2Transform identity;
    identity.SetIdentity();
    if (b2TestOverlap(fixture->GetShape(), 0, &circle_, 0, fixture->GetBody()->GetTransform(),
                      identity)) {
      found.push_back(fixture);
    }
    return true;
  }
  std::vector<b2Fixture*> found;

 private:
  b2CircleShape circle_;
};

void RawExplosion(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  for (int64_t i = 0; i < state.range(0); ++i) {
    b2Vec2 at = FigureAround(i);
    int before = world.GetBodyCount();
    bench::AddRawFigure(world, at.x);
    // It stands on y = 0; Box2D lists the new bodies first: lift them into the row.
    b2Body* body = world.GetBodyList();
    for (int added = world.GetBodyCount() - before; added > 0; --added, body = body->GetNext()) {
      body->SetTransform(body->GetPosition() + b2Vec2(0, at.y), 0);
    }
  }
  const float power = content::kExplosionPower;
  const float radius = vendle::Explosion::kRadius;
  const b2Vec2 center(0, 0);
  for (auto _ : state) {
    RawOverlap overlap(center, radius);
    b2AABB box;
    box.lowerBound = center - b2Vec2(radius, radius);
    box.upperBound = center + b2Vec2(radius, radius);
    world.QueryAABB(&overlap, box);
    for (b2Fixture* fixture : overlap.found) {
      b2Body* body = fixture->GetBody();
      b2Vec2 offset = body->GetPosition() - center;
      float distance = offset.Length();
      float k = distance > 0 ? std::min(1 / distance, power) : power;
      body->ApplyLinearImpulseToCenter(power * k * offset, true);
    }
    benchmark::DoNotOptimize(overlap.found.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineBullets)->Name("BM_Bullets/Engine")->Arg(50)->Arg(500)->Iterations(kIterations);
BENCHMARK(RawBullets)->Name("BM_Bullets/RawBox2D")->Arg(50)->Arg(500)->Iterations(kIterations);
BENCHMARK(EngineExplosion)->Name("BM_Explosion/Engine")->Arg(16)->Arg(64);
BENCHMARK(RawExplosion)->Name("BM_Explosion/RawBox2D")->Arg(16)->Arg(64);

BENCHMARK_MAIN();
