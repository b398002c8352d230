// One fixed step of N stick figures standing on the ground: through our components
// (pose write-back, break checks, notifications) and straight on Box2D, same bodies.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/steady.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using engine::Vec2;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;
constexpr float kSpacing = 2.0f;
constexpr float kLimit = 60.0f;  // degrees either way at every joint
constexpr float kBreakForce = 100000.0f;

// Positions are in the figure's own space, with the origin on the ground between the feet. A
// parent must stand before its children in kFigure, since both scenes look up its body by index
// while building.
struct Part {
  const char* name;
  Vec2 center;
  Vec2 size;   // a circle when size.y is 0 (size.x is the radius)
  int parent;  // -1 for the pelvis
  Vec2 joint;  // where it hangs from its parent
};

// 11 bodies and 10 hinges, feet on the ground at y 0.
constexpr std::array<Part, 11> kFigure{{
    {"Pelvis", {0, 1.1f}, {0.4f, 0.3f}, -1, {}},
    {"Torso", {0, 1.65f}, {0.4f, 0.8f}, 0, {0, 1.25f}},
    {"Head", {0, 2.35f}, {0.25f, 0}, 1, {0, 2.05f}},
    {"UpperArmL", {-0.3f, 1.55f}, {0.15f, 0.5f}, 1, {-0.3f, 1.8f}},
    {"LowerArmL", {-0.3f, 1.05f}, {0.15f, 0.5f}, 3, {-0.3f, 1.3f}},
    {"UpperArmR", {0.3f, 1.55f}, {0.15f, 0.5f}, 1, {0.3f, 1.8f}},
    {"LowerArmR", {0.3f, 1.05f}, {0.15f, 0.5f}, 5, {0.3f, 1.3f}},
    {"UpperLegL", {-0.1f, 0.75f}, {0.18f, 0.5f}, 0, {-0.1f, 1.0f}},
    {"LowerLegL", {-0.1f, 0.25f}, {0.18f, 0.5f}, 7, {-0.1f, 0.5f}},
    {"UpperLegR", {0.1f, 0.75f}, {0.18f, 0.5f}, 0, {0.1f, 1.0f}},
    {"LowerLegR", {0.1f, 0.25f}, {0.18f, 0.5f}, 9, {0.1f, 0.5f}},
}};

// The ground is centred on x 0 while the figures stand at 0, 2, 4 and so on. For 16 figures the
// last is at 30 and the ground ends at 37.
float GroundHalfWidth(int figures) {
  return kSpacing * static_cast<float>(figures) + 5;
}

// ---- through the engine ------------------------------------------------------------------

struct EngineScene {
  explicit EngineScene(int figures) : world(Settings()) {
    engine::World::Scope scope(world);
    engine::GameObject& ground = world.CreateObject("Ground");
    // A height of 1 centred on -0.5 puts the top at y 0, where the feet are. RawScene gets the
    // same from a half height of 0.5.
    ground.transform().SetPosition({0, -0.5f});
    ground.AddComponent<engine::BoxCollider2D>().SetSize({2 * GroundHalfWidth(figures), 1});
    // Built the way templates are: fields first, wake-up after.
    world.Build([&] {
      for (int i = 0; i < figures; ++i) AddFigure(static_cast<float>(i) * kSpacing);
    });
  }

  static engine::WorldSettings Settings() {
    engine::WorldSettings settings;
    settings.dataFolder = std::filesystem::temp_directory_path() / "vendle-bench";
    settings.echoLog = false;
    return settings;
  }

  // Builds one figure from kFigure with its root at x: a child object per part with its collider,
  // body and, except for the pelvis, a hinge to the parent's body.
  void AddFigure(float x) {
    engine::GameObject& root = world.CreateObject("Ragdoll");
    root.transform().SetPosition({x, 0});
    std::vector<engine::Rigidbody2D*> bodies;
    std::vector<engine::Collider2D*> colliders;
    for (const Part& part : kFigure) {
      engine::GameObject& limb = world.CreateObject(part.name, &root.transform());
      limb.transform().SetLocalPosition(part.center);
      if (part.size.y == 0) {
        auto& circle = limb.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(part.size.x);
        colliders.push_back(&circle);
      } else {
        auto& box = limb.AddComponent<engine::BoxCollider2D>();
        box.SetSize(part.size);
        colliders.push_back(&box);
      }
      auto& body = limb.AddComponent<engine::Rigidbody2D>();
      // A figure at rest would otherwise fall asleep, and the benchmark would time steps with
      // nearly nothing to do.
      body.SetSleepingAllowed(false);
      if (part.parent >= 0) {
        auto& hinge = limb.AddComponent<engine::HingeJoint2D>();
        // The anchor is relative to the limb's centre. For LowerArmL, 1.3 - 1.05 gives 0.25, the
        // top end of a limb 0.5 tall.
        hinge.anchor = part.joint - part.center;
        hinge.SetConnectedBody(bodies[part.parent]);
        hinge.SetLimits({-kLimit, kLimit});
        hinge.SetUseLimits(true);
        hinge.breakForce = kBreakForce;
      }
      bodies.push_back(&body);
    }
    // The figure's parts never collide with each other.
    auto& physics = world.Get<engine::Physics2D>();
    // Needs the complete collider list, so it runs after the limbs are built.
    for (engine::Collider2D* a : colliders) {
      for (engine::Collider2D* b : colliders) physics.IgnoreCollision(*a, *b);
    }
  }

  void Step() { world.Tick(kStep); }

  engine::World world;
};

// ---- straight on Box2D -------------------------------------------------------------------

struct RawScene {
  // Figure i gets group -(i + 1). Box2D never lets fixtures of the same negative group collide,
  // which stands in for IgnoreCollision, while different figures can still touch. The + 1 keeps
  // figure 0 off group 0, which means no group.
  explicit RawScene(int figures) : world(b2Vec2(0, -9.81f)) {
    b2BodyDef groundDef;
    groundDef.position.Set(0, -0.5f);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(GroundHalfWidth(figures), 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    for (int i = 0; i < figures; ++i) AddFigure(static_cast<float>(i) * kSpacing, -(i + 1));
  }

  void AddFigure(float x, int group) {
    std::array<b2Body*, kFigure.size()> bodies{};
    for (size_t i = 0; i < kFigure.size(); ++i) {
      const Part& part = kFigure[i];
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x + part.center.x, part.center.y);
      def.angularDamping = 0.05f;
      def.allowSleep = false;
      b2Body* body = bodies[i] = world.CreateBody(&def);
      // Both shapes are declared outside the branches because the fixture definition just points
      // at one of them until CreateFixture clones it.
      b2CircleShape circle;
      b2PolygonShape box;
      b2FixtureDef fixture;
      if (part.size.y == 0) {
        circle.m_radius = part.size.x;
        fixture.shape = &circle;
      } else {
        // SetAsBox takes half sizes, while Part holds full ones.
        box.SetAsBox(part.size.x / 2, part.size.y / 2);
        fixture.shape = &box;
      }
      fixture.density = 1;
      fixture.friction = 0.4f;
      fixture.filter.groupIndex = static_cast<int16>(group);
      body->CreateFixture(&fixture);
      if (part.parent < 0) continue;
      b2RevoluteJointDef joint;
      // Initialize takes a world point and works out both local anchors from where the bodies are
      // now, so they must already be in place. The present pose becomes angle 0 for the limits.
      joint.Initialize(bodies[part.parent], body, b2Vec2(x + part.joint.x, part.joint.y));
      joint.enableLimit = true;
      // Box2D wants radians: 60 degrees is about 1.047.
      joint.lowerAngle = -kLimit * engine::kDeg2Rad;
      joint.upperAngle = kLimit * engine::kDeg2Rad;
      world.CreateJoint(&joint);
    }
  }

  // 8 velocity and 3 position iterations; changing them changes the cost of the floor.
  void Step() { world.Step(kStep, 8, 3); }

  b2World world;
};

// Out of line so that a profiler can tell the measured steps from the settling ones.
template <class Scene>
[[gnu::noinline]] void MeasuredStep(Scene& scene) {
  scene.Step();
}

template <class Scene>
void BM_RagdollStep(benchmark::State& state) {
  auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
  // 100 steps of 0.02 s give the figures 2 s to settle before timing starts.
  for (int i = 0; i < kSettleSteps; ++i) scene->Step();
  for (auto _ : state) MeasuredStep(*scene);
  // An item is one figure's step, so rates can be compared between figure counts.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Initialising this constant registers the benchmarks before main runs, as the BENCHMARK macro
// would.
const bool kRegistered = [] {
  bench::RegisterSides("BM_RagdollStep", {{"Engine", BM_RagdollStep<EngineScene>},
                        {"RawBox2D", BM_RagdollStep<RawScene>}},
                       {{1, 16000}, {16, 1200}, {64, 300}}, benchmark::kNanosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
