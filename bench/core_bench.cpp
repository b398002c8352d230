// One World tick over many components against the same virtual calls over a plain vector.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace {

class Ticker : public engine::Component {
 public:
  // The counters go through DoNotOptimize so that the otherwise empty calls are not optimised
  // away.
  void Update() override { benchmark::DoNotOptimize(++updates); }
  void FixedUpdate() override { benchmark::DoNotOptimize(++steps); }
  int updates = 0;
  int steps = 0;
};

void EngineTick(benchmark::State& state) {
  engine::WorldSettings settings;
  settings.echoLog = false;
  engine::World world(settings);
  for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("ticker").AddComponent<Ticker>();
  const float frame = world.time().fixedDeltaTime;  // one fixed step and one update per tick
  // One tick before the loop keeps first-frame work out of the timing.
  world.Tick(frame);
  for (auto _ : state) world.Tick(frame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The World only creates and owns the components here and is never ticked. The loops make the two
// virtual calls directly, all fixed steps before all updates.
void PlainLoop(benchmark::State& state) {
  engine::World world;
  std::vector<engine::Component*> components;
  for (int64_t i = 0; i < state.range(0); ++i) {
    components.push_back(&world.CreateObject("ticker").AddComponent<Ticker>());
  }
  for (auto _ : state) {
    for (engine::Component* component : components) component->FixedUpdate();
    for (engine::Component* component : components) component->Update();
  }
  // An item is a component, not a call: a pass over 10,000 makes 20,000 calls and counts 10,000,
  // as in EngineTick.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineTick)->Name("BM_Tick/Engine")->Arg(10000);
BENCHMARK(PlainLoop)->Name("BM_Tick/PlainLoop")->Arg(10000);

BENCHMARK_MAIN();
