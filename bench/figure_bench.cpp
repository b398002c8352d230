// Stick figures walking on a ground: one fixed step through the engine (controllers, pose rigs,
// limb posing, upright supports, probes, ground movers and the physics layer) against the same
// bodies and joints stepped by Box2D alone. The figures have no player, so the figure alone is
// measured (and the ground probe that serves a player stays off).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/raw_figure.h"
#include "bench/steady.h"
#include "content/content.h"
#include "content/player/figure_shape.h"
#include "content/player/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "game/player/stickman_controller.h"

namespace {

using namespace content::figure;

constexpr float kSpacing = 2.5f;
// The longest run walks a lone figure 3,200 units on: it never reaches the end.
constexpr float kGroundWidth = 4000;
constexpr float kStep = 0.02f;

void EngineStep(benchmark::State& state) {
  engine::WorldSettings settings;
  settings.echoLog = false;
  engine::World world(settings);
  content::Install(world);
  world.Build([&] {
    engine::GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({kGroundWidth / 2 - 10, -0.5f});
    ground.AddComponent<engine::BoxCollider2D>().SetSize({kGroundWidth, 1});
  });
  std::vector<vendle::StickmanController*> figures;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto& figure = content::SpawnFigure(world, {static_cast<float>(i) * kSpacing, 0});
    figure.movementEnabled = true;
    figure.inputs.input = 1;
    figures.push_back(&figure);
  }
  for (int i = 0; i < 50; ++i) world.Tick(kStep);  // into the stride
  for (auto _ : state) world.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RawStep(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  groundDef.position.Set(kGroundWidth / 2 - 10, -0.5f);
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape box;
  box.SetAsBox(kGroundWidth / 2, 0.5f);
  ground->CreateFixture(&box, 0)->SetFriction(0.8f);
  for (int64_t i = 0; i < state.range(0); ++i)
    bench::AddRawFigure(world, static_cast<float>(i) * kSpacing);
  for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

const bool kRegistered = [] {
  bench::RegisterSides("BM_FigureStep", {{"Engine", EngineStep}, {"RawBox2D", RawStep}},
                       {{1, 10000}, {16, 800}, {64, 200}}, benchmark::kNanosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
