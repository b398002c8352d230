// Saving and loading custom levels: the editor's capture, serialisation and file write, and its
// read, parse and spawn, against nlohmann::json on the same document with raw Box2D bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/content.h"
#include "engine/core/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/levels/level.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"

namespace {

using vendle::Level;
using vendle::LevelObject;

// The pieces of a typical level, with the body each gets (kind 0 box, 1 circle, 2 triangle).
struct Piece {
  const char* name;
  // Document copies this into the saved physics flag, and RawLoad picks the body type from that
  // flag, not from here.
  bool dynamic;
  int kind;
  // Size at scale 1. RawLoad reads it for boxes only; its circle and triangle have their sizes
  // written out.
  float width, height;
};
const Piece kPieces[] = {
    {"Block", false, 0, 1, 1}, {"Crate", true, 0, 1, 1},
    {"Ball", true, 1, 1, 1},   {"Long Platform", false, 0, 6, 0.5f},
    {"Ramp", false, 2, 2, 1},  {"Thin Plank", false, 0, 4, 0.15f},
};
constexpr int kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

// Cycles through kPieces on a grid 100 pieces wide. Piece 250 is a Ramp (250 % 6 = 4) at x = 50 *
// 7.1 = 355 and y = 2 * 3.3 = 6.6, turned by 250.5. The result depends on count alone, so both
// sides of a comparison get the same level.
Level Document(int64_t count) {
  Level level;
  for (int64_t i = 0; i < count; ++i) {
    const Piece& piece = kPieces[i % kPieceCount];
    float x = static_cast<float>(i % 100) * 7.1f, y = static_cast<float>(i / 100) * 3.3f;
    level.levelObjects.push_back({piece.name,
                                  {x, y},
                                  {1.25f, 0.75f},
                                  static_cast<float>(i % 360) + 0.5f,
                                  piece.dynamic,
                                  {0.2f, 0.4f, 0.6f, 1}});
  }
  return level;
}

// The static local creates the folder on the first call and later calls return the same path. The
// process id keeps benchmarks running at the same time out of each other's files.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("vendle-level-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

struct EditorWorld {
  EditorWorld() {
    settings.echoLog = false;
    world = std::make_unique<engine::World>(settings);
    content::Install(*world);
  }
  engine::WorldSettings settings;
  std::unique_ptr<engine::World> world;

  // Puts the pieces under one root, so that EngineSave can capture them as its children and
  // EngineLoad can destroy the level with a single call.
  engine::GameObject& Spawn(const Level& level) {
    engine::GameObject& root = world->CreateObject("Level");
    for (const LevelObject& entry : level.levelObjects) {
      vendle::SpawnLevelObject(*world, entry)->transform().SetParent(&root.transform(), true);
    }
    return root;
  }
};

// Builds the whole document as a JSON tree in memory. The colour's r, g, b and a go under the keys
// x, y, z and w.
nlohmann::json RawDocument(const Level& level) {
  // An explicit array, since a default json value is null and a level without pieces would
  // otherwise be written as null instead of [].
  nlohmann::json objects = nlohmann::json::array();
  for (const LevelObject& o : level.levelObjects) {
    objects.push_back(
        {{"prefabName", o.prefabName},
         {"position", {{"x", o.position.x}, {"y", o.position.y}}},
         {"scale", {{"x", o.scale.x}, {"y", o.scale.y}}},
         {"rotation", o.rotation},
         {"physics", o.physics},
         {"color", {{"x", o.color.r}, {"y", o.color.g}, {"z", o.color.b}, {"w", o.color.a}}}});
  }
  return {{"levelObjects", std::move(objects)}};
}

void WriteRaw(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the file is complete when the
  // function returns.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The level is spawned once, before the timing. Each pass then reads every piece back from its
// game object and overwrites the same file.
void EngineSave(benchmark::State& state) {
  EditorWorld editor;
  engine::GameObject& root = editor.Spawn(Document(state.range(0)));
  const auto file = BenchFolder() / "engine-save.json";
  for (auto _ : state) {
    Level captured;
    captured.levelObjects.reserve(root.transform().children().size());
    for (engine::Transform* child : root.transform().children()) {
      captured.levelObjects.push_back(vendle::GameObjectToLevelObject(child->gameObject()));
    }
    std::string error;
    if (!vendle::WriteLevelFile(file, captured, error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Starts from the Level itself, so a pass covers building the tree, dumping it and writing the
// file, with no scene to capture.
void RawSave(benchmark::State& state) {
  const Level level = Document(state.range(0));
  const auto file = BenchFolder() / "raw-save.json";
  for (auto _ : state) WriteRaw(file, RawDocument(level).dump());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The file is written before the loop, so a pass times reading, parsing and spawning. Its name
// carries the piece count, which keeps the sizes apart.
void EngineLoad(benchmark::State& state) {
  EditorWorld editor;
  const auto file = BenchFolder() / ("load-" + std::to_string(state.range(0)) + ".json");
  std::string error;
  vendle::WriteLevelFile(file, Document(state.range(0)), error);
  for (auto _ : state) {
    std::optional<Level> level = vendle::ReadLevelFile(file, error);
    engine::GameObject& root = editor.Spawn(*level);
    // Clearing the level is not part of loading, so it runs with the clock stopped. Without it the
    // pieces of earlier passes would pile up in the World and later passes would run in an ever
    // fuller one.
    state.PauseTiming();
    editor.world->Destroy(root);
    editor.world->Tick(0.02f);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RawLoad(benchmark::State& state) {
  const auto file = BenchFolder() / ("load-raw-" + std::to_string(state.range(0)) + ".json");
  WriteRaw(file, RawDocument(Document(state.range(0))).dump());
  for (auto _ : state) {
    // A fresh world for each pass, made inside the timing; only its destruction is left out,
    // below.
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str());
    for (const nlohmann::json& o : document["levelObjects"]) {
      const std::string name = o["prefabName"].get<std::string>();
      // A name that matches no entry keeps this default and is built as a Block.
      const Piece* piece = &kPieces[0];
      for (const Piece& candidate : kPieces) {
        if (name == candidate.name) piece = &candidate;
      }
      b2BodyDef def;
      def.type = o["physics"].get<bool>() ? b2_dynamicBody : b2_staticBody;
      def.position.Set(o["position"]["x"].get<float>(), o["position"]["y"].get<float>());
      // The document holds degrees and Box2D takes radians: 90.5 becomes about 1.58.
      def.angle = o["rotation"].get<float>() * b2_pi / 180;
      b2Body* body = world->CreateBody(&def);
      b2Vec2 scale(o["scale"]["x"].get<float>(), o["scale"]["y"].get<float>());
      b2PolygonShape polygon;
      b2CircleShape circle;
      // Points at whichever local shape fits the kind. CreateFixture clones the shape, so both
      // locals may go out of scope after each piece.
      b2Shape* shape = &polygon;
      if (piece->kind == 0)
        polygon.SetAsBox(piece->width * scale.x / 2, piece->height * scale.y / 2);
      if (piece->kind == 1) {
        // A circle cannot be stretched, so the larger scale decides: 0.5 * max(1.25, 0.75) =
        // 0.625.
        circle.m_radius = 0.5f * std::max(scale.x, scale.y);
        shape = &circle;
      }
      if (piece->kind == 2) {
        // A right triangle 2 wide and 1 high before scaling, the Ramp's size in kPieces. At scale
        // 1.25 by 0.75 it spans 2.5 by 0.75, centred on the body's origin. A ramp of another size
        // needs these points changed too.
        b2Vec2 points[] = {
            {-scale.x, -0.5f * scale.y}, {scale.x, -0.5f * scale.y}, {scale.x, 0.5f * scale.y}};
        polygon.Set(points, 3);
      }
      body->CreateFixture(shape, 1);
    }
    state.PauseTiming();
    // Frees all bodies and fixtures at once with the clock stopped, as EngineLoad does with its
    // level.
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EngineSave)
    ->Name("BM_LevelSave/Engine")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RawSave)
    ->Name("BM_LevelSave/RawJson")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EngineLoad)
    ->Name("BM_LevelLoad/Engine")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RawLoad)
    ->Name("BM_LevelLoad/RawJson")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
