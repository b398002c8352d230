// A saved level played in a session: how long a client takes from its scene load to the
// level of N pieces built there (its document over the in-memory transport, the plain pieces
// built from it, the networked tenth spawned by the host), against building the same
// document from its file on one World.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/bench_session.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"
#include "game/session/custom_level_loader.h"
#include "game/session/level_selector.h"

namespace {

using vendle::Level;

constexpr float kStep = 1.0f / 60;
constexpr const char* kScene = "Bench Custom Level";
// The plain pieces; every tenth piece is a networked crate.
const char* const kPlainPieces[] = {"Block", "Long Platform", "Ramp", "Wall", "Thin Plank"};

Level Document(int64_t count) {
  Level level;
  for (int64_t i = 0; i < count; ++i) {
    const char* name = i % 10 == 9 ? "Crate" : kPlainPieces[i % 5];
    float x = static_cast<float>(i % 50) * 2.3f - 57, y = static_cast<float>(i / 50) * 1.7f + 1;
    level.levelObjects.push_back(
        {name, {x, y}, {1, 1}, 0, i % 10 == 9, {0.3f, 0.5f, 0.7f, 1}});
  }
  return level;
}

int LevelPieces(engine::World& world) {
  int count = 0;
  for (engine::GameObject* root : world.roots()) {
    count += !root->destroyRequested() && root->name.ends_with("(Clone)");
  }
  return count;
}

void EngineJoin(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  const Level level = Document(state.range(0));
  engine::MemoryNetwork network;
  bench::MemoryPeer server(network, kScene, content::BuildCustomLevel);
  bench::MemoryPeer client(network, kScene, content::BuildCustomLevel);
  {
    engine::World::Scope scope(*server.world);
    server.world->Build([&] {
      auto& selector =
          server.world->CreateObject("Level Selector").AddComponent<vendle::LevelSelector>();
      selector.selectedLevel = level;
      selector.selectedText = vendle::SerializeLevel(level);
    });
  }
  vendle::ReceiveCustomLevels(*client.world);
  if (!bench::Connect(server, client, kStep)) {
    state.SkipWithError("the client never joined");
    return;
  }
  for (auto _ : state) {
    server.manager->ServerChangeScene(kScene);
    server.world->Tick(kStep);  // the host loads and builds the level, the change goes out
    while (!client.world->scenes().loadPending()) {
      client.world->Tick(kStep);
      server.world->Tick(kStep);
    }
    // The client's frames from its scene load (which takes the old level away) to the new
    // level built; the host's frames in between are another machine's in a real session.
    double clientSeconds = 0;
    int frame = 0;
    do {
      auto start = std::chrono::steady_clock::now();
      client.world->Tick(kStep);
      clientSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      server.world->Tick(kStep);
    } while (++frame < 600 && LevelPieces(*client.world) < pieces);
    state.SetIterationTime(clientSeconds);
    if (LevelPieces(*client.world) != pieces) {
      std::string what = "the level was not built: " + std::to_string(LevelPieces(*client.world)) +
                         " of " + std::to_string(pieces) + " pieces";
      state.SkipWithError(what.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LocalLoad(benchmark::State& state) {
  engine::World world(bench::QuietSettings());
  engine::World::Scope scope(world);
  content::Install(world);
  world.scenes().Register(kScene, content::BuildCustomLevel);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("vendle-custom-level-bench-" + std::to_string(::getpid()));
  std::string error;
  if (!vendle::WriteLevelFile(file, Document(state.range(0)), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    // As on the client: the scene load takes the level of the round before away.
    auto start = std::chrono::steady_clock::now();
    world.scenes().LoadScene(kScene);
    world.Tick(kStep);
    std::optional<Level> level = vendle::ReadLevelFile(file, error);
    if (!level) {
      state.SkipWithError(error.c_str());
      break;
    }
    for (const vendle::LevelObject& piece : level->levelObjects) {
      vendle::SpawnLevelObject(world, piece);
    }
    world.Tick(kStep);  // their first step, as the client's copies have had
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineJoin)
    ->Name("BM_CustomLevelJoin/Engine")
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LocalLoad)
    ->Name("BM_CustomLevelJoin/LocalLoad")
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
