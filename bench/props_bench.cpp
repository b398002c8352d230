// One fixed step of a server World holding N loose crates ("Level Prefabs/Crate", networked
// bodies) with one client connected, a tenth of them kept moving and the rest at rest,
// including the states the server sends. The floor is the same crates stepped through our
// physics layer with the networked components taken away. bytes_per_step: what the client
// receives per step; it grows with the moving crates only.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "bench/bench_session.h"
#include "bench/steady.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/parts/scene_parts.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/level_manager.h"

namespace {

constexpr float kStep = 0.02f;
constexpr const char* kScene = "Props Bench";
constexpr const char* kCrate = "Level Prefabs/Crate";
constexpr float kSpacing = 2.5f;  // a moving crate never reaches its neighbours
constexpr int kPerRow = 50;
constexpr float kRowHeight = 4;
constexpr int kMoverEvery = 10;
constexpr int kStepsPerSwing = 25;

void BuildCrates(engine::World& world, int64_t count) {
  const engine::Prefab& crate = *world.resources().Load(kCrate);
  int64_t rows = (count + kPerRow - 1) / kPerRow;
  for (int64_t row = 0; row < rows; ++row) {
    float y = static_cast<float>(row) * kRowHeight;
    content::StaticBlock(world, "Ground", {kPerRow * kSpacing / 2, y - 1}, {kPerRow * kSpacing, 2},
                         {});
  }
  for (int64_t i = 0; i < count; ++i) {
    float x = static_cast<float>(i % kPerRow) * kSpacing;
    float y = static_cast<float>(i / kPerRow) * kRowHeight;
    world.Instantiate(crate, {x, y + 0.5f, 0}, 0);
  }
}

// Every tenth crate slides to and fro along the ground.
struct Movers {
  std::vector<engine::Rigidbody2D*> bodies;
  int step = 0;

  explicit Movers(engine::World& world) {
    std::vector<engine::Rigidbody2D*> all = world.FindObjectsOfType<engine::Rigidbody2D>();
    for (size_t i = 0; i < all.size(); i += kMoverEvery) {
      if (all[i]->bodyType() == engine::RigidbodyType2D::Dynamic) bodies.push_back(all[i]);
    }
  }
  void Push() {
    float speed = (step++ / kStepsPerSwing) % 2 == 0 ? 1.0f : -1.0f;
    for (engine::Rigidbody2D* body : bodies) body->SetVelocity({speed, body->velocity().y});
  }
};

void EngineStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  engine::MemoryNetwork network;
  auto build = [count](engine::World& w) { BuildCrates(w, count); };
  bench::MemoryPeer server(network, kScene, build);
  bench::MemoryPeer client(network, kScene, build);
  if (!bench::Connect(server, client, kStep)) {
    state.SkipWithError("the client did not receive the crates");
    return;
  }
  engine::World::Scope scope(*server.world);
  Movers movers(*server.world);
  bench::FrameCounter counter;
  auto step = [&] {
    movers.Push();
    server.world->Tick(kStep);
    client.transport->ClientPoll(counter);
  };
  // The others come to rest.
  bench::SettleAsleep(step, [&] { return bench::AwakeBodies(*server.world); });
  counter.bytes = 0;
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["moving"] = static_cast<double>(movers.bodies.size());
  state.counters["bytes_per_step"] =
      static_cast<double>(counter.bytes) / static_cast<double>(state.iterations());
}

void PhysicsOnlyStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  world.Build([&] { BuildCrates(world, count); });
  // Only the bodies, colliders and sprites stay.
  for (auto* behaviour : world.FindObjectsOfType<engine::NetworkBehaviour>(true)) {
    world.Destroy(*behaviour);
  }
  for (auto* identity : world.FindObjectsOfType<engine::NetworkIdentity>(true)) {
    world.Destroy(*identity);
  }
  world.Tick(kStep);
  Movers movers(world);
  auto step = [&] {
    movers.Push();
    world.Tick(kStep);
  };
  bench::SettleAsleep(step, [&] { return bench::AwakeBodies(world); });
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * count);
}

const bool kRegistered = [] {
  bench::RegisterSides("BM_PropsStep", {{"Engine", EngineStep}, {"PhysicsOnly", PhysicsOnlyStep}},
                       {{100, 8000}, {1000, 700}});
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
