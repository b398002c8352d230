// One fixed step of a server World holding N "Button Door", N "Two Lever Gate" and N free
// wheels with one client connected, including the state updates it sends. The floor is the
// same bodies and joints stepped through our physics layer with the mechanism components
// taken away. idle_bytes_per_step: what the client receives per step once all is at rest.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "bench/bench_session.h"
#include "bench/steady.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/mechanisms.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "game/common/level_manager.h"
#include "game/mechanisms/signal_lamp.h"

namespace {

constexpr float kStep = 0.02f;
constexpr const char* kScene = "Mechanism Bench";
// One bay holds one of each: a button door, a lever gate and a wheel.
constexpr float kBayWidth = 12;
constexpr int kBaysPerRow = 20;
constexpr float kRowHeight = 8;

void BuildBays(engine::World& world, int64_t count) {
  engine::Resources& resources = world.resources();
  const engine::Prefab& buttonDoor = *resources.Load(content::kButtonDoorPrefab);
  const engine::Prefab& leverGate = *resources.Load(content::kTwoLeverGatePrefab);
  const engine::Prefab& wheel = *resources.Load(content::kFreeWheelPrefab);
  int64_t rows = (count + kBaysPerRow - 1) / kBaysPerRow;
  for (int64_t row = 0; row < rows; ++row) {
    float y = static_cast<float>(row) * kRowHeight;
    content::StaticBlock(world, "Ground", {kBaysPerRow * kBayWidth / 2, y - 1},
                         {kBaysPerRow * kBayWidth, 2}, {});
  }
  for (int64_t i = 0; i < count; ++i) {
    float x = static_cast<float>(i % kBaysPerRow) * kBayWidth;
    float y = static_cast<float>(i / kBaysPerRow) * kRowHeight;
    world.Instantiate(buttonDoor, {x + 1, y, 0}, 0);
    world.Instantiate(leverGate, {x + 4, y, 0}, 0);
    world.Instantiate(wheel, {x + 10, y + 1.2f, 0}, 0);
  }
}

void EngineStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  engine::MemoryNetwork network;
  auto build = [count](engine::World& w) { BuildBays(w, count); };
  bench::MemoryPeer server(network, kScene, build);
  bench::MemoryPeer client(network, kScene, build);
  if (!bench::Connect(server, client, kStep)) {
    state.SkipWithError("the client did not receive the mechanisms");
    return;
  }
  bench::FrameCounter counter;
  auto step = [&] {
    server.world->Tick(kStep);
    client.transport->ClientPoll(counter);
  };
  // Caps, levers and doors come to rest.
  bench::SettleAsleep(step, [&] { return bench::AwakeBodies(*server.world); });
  counter.bytes = 0;
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["idle_bytes_per_step"] =
      static_cast<double>(counter.bytes) / static_cast<double>(state.iterations());
}

void PhysicsOnlyStep(benchmark::State& state) {
  const int64_t count = state.range(0);
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  world.Build([&] { BuildBays(world, count); });
  world.Tick(kStep);  // the levers and wheels make their hinges at start
  // Only the bodies, colliders, joints and sprites stay.
  for (auto* behaviour : world.FindObjectsOfType<engine::NetworkBehaviour>(true)) {
    world.Destroy(*behaviour);
  }
  for (auto* lamp : world.FindObjectsOfType<vendle::SignalLamp>(true)) world.Destroy(*lamp);
  for (auto* identity : world.FindObjectsOfType<engine::NetworkIdentity>(true)) {
    world.Destroy(*identity);
  }
  bench::SettleAsleep([&] { world.Tick(kStep); }, [&] { return bench::AwakeBodies(world); });
  for (auto _ : state) world.Tick(kStep);
  state.SetItemsProcessed(state.iterations() * count);
}

const bool kRegistered = [] {
  bench::RegisterSides("BM_MechanismStep",
                       {{"Engine", EngineStep}, {"PhysicsOnly", PhysicsOnlyStep}},
                       {{10, 50000}, {100, 4000}, {1000, 100}});
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
