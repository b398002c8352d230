// Stick figures walking on a ground: one fixed step through the engine (controllers, pose rigs,
// limb posing, upright supports, probes, ground movers and the physics layer) against the same
// bodies and joints stepped by Box2D alone. The figures have no player, so the figure alone is
// measured (and the ground probe that serves a player stays off).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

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
constexpr float kGroundWidth = 1000;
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
    figure.input = 1;
    figures.push_back(&figure);
  }
  for (int i = 0; i < 50; ++i) world.Tick(kStep);  // into the stride
  for (auto _ : state) world.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The body's parts and joints as plain Box2D, in the same places and with the same masses.
void AddRawFigure(b2World& world, float x) {
  std::vector<b2Body*> bodies;
  for (const Part& part : kParts) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, CenterY(part));
    def.allowSleep = false;  // posed figures never sleep either
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.density = part.mass / Area(part);
    fixture.friction = 0.4f;
    b2CircleShape circle;
    b2PolygonShape capsule;
    if (part.shape == Shape::kCircle) {
      circle.m_radius = part.radius;
      fixture.shape = &circle;
    } else {
      // An eight-sided outline, as the physics layer approximates a capsule.
      float half = (part.top - part.bottom) / 2;
      b2Vec2 points[8];
      for (int i = 0; i < 8; ++i) {
        float angle = engine::kPi * (static_cast<float>(i % 4) / 3.0f) + (i < 4 ? 0 : engine::kPi);
        float capY = i < 4 ? half : -half;
        points[i].Set(part.radius * std::cos(angle), capY + part.radius * std::sin(angle));
      }
      capsule.Set(points, 8);
      fixture.shape = &capsule;
    }
    fixture.filter.groupIndex = -1;  // a figure's parts never collide with each other
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  for (size_t i = 0; i < kParts.size(); ++i) {
    const Part& part = kParts[i];
    if (part.parent < 0) continue;
    b2Vec2 anchor(x, part.jointY);
    if (part.joint == Joint::kWeld) {
      b2WeldJointDef weld;
      weld.Initialize(bodies[part.parent], bodies[i], anchor);
      world.CreateJoint(&weld);
    } else {
      b2RevoluteJointDef hinge;
      hinge.Initialize(bodies[part.parent], bodies[i], anchor);
      if (i == kLeftThigh || i == kRightThigh) {
        hinge.enableLimit = true;
        hinge.lowerAngle = -60 * engine::kDeg2Rad;
        hinge.upperAngle = 120 * engine::kDeg2Rad;
      }
      world.CreateJoint(&hinge);
    }
  }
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
    AddRawFigure(world, static_cast<float>(i) * kSpacing);
  for (int i = 0; i < 50; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineStep)->Name("BM_FigureStep/Engine")->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(RawStep)->Name("BM_FigureStep/RawBox2D")->Arg(1)->Arg(16)->Arg(64);

BENCHMARK_MAIN();
