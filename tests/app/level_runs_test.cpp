// Numbered levels played by the game itself from their input scripts: each script, replayed
// while the game hosts its level, reaches the end pit, which keeps the run's time as the
// level's best.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"
#include "game/common/level_manager.h"
#include "tests/support/quiet_world.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::BackgroundProcess;
using testing_support::GameBinary;

struct LevelRun {
  const char* level;
  const char* script;  // in tests/app/level_runs
};

// Where the end pit of `level` keeps its best time: under the level's place in the catalogue.
std::string BestTimeKey(const std::string& level) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  const auto levels = vendle::LevelManager::Levels(world);
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].name == level) return vendle::LevelManager::BestTimeKey(static_cast<int>(i));
  }
  ADD_FAILURE() << level << " is not in the catalogue";
  return "";
}

bool HasBestTime(const testing_support::TempFolder& data, const std::string& key) {
  std::ifstream in(data.path() / "prefs.json");
  nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
  return !prefs.is_discarded() && prefs.contains(key);
}

TEST(LevelRuns, EachScriptReachesItsLevelsEndPit) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  const std::string source = VENDLE_SOURCE_DIR;
  const std::vector<LevelRun> runs = {{"Levels/First Steps", "first_steps.txt"},
                                      {"Levels/Gaps", "gaps.txt"},
                                      {"Levels/Open Doors", "open_doors.txt"},
                                      {"Levels/Levers", "levers.txt"},
                                      {"Levels/Turrets", "turrets.txt"},
                                      {"Levels/Lasers and Spikes", "lasers_and_spikes.txt"},
                                      {"Levels/Zero Gravity", "zero_gravity.txt"},
                                      {"Levels/Gauntlet", "gauntlet.txt"}};
  std::vector<std::unique_ptr<testing_support::TempFolder>> data;
  std::vector<std::unique_ptr<BackgroundProcess>> games;
  for (const LevelRun& run : runs) {
    data.push_back(std::make_unique<testing_support::TempFolder>());
    games.push_back(std::make_unique<BackgroundProcess>(
        "env VENDLE_DISCOVERY_BROADCAST=127.255.255.255 " + GameBinary() +
        " --headless --host --level '" + run.level + "' --port 0 --discovery-port 0" +
        " --start-after 0.5 --quit-after 180 --play-input " + source + "/tests/app/level_runs/" +
        run.script + " --data-dir " + data.back()->path().string()));
  }
  // A replay advances a 60th of a second a frame, however slowly this build runs; the games
  // play side by side, so one deadline covers them all.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  std::vector<bool> done(runs.size(), false);
  for (size_t i = 0; i < runs.size(); ++i) {
    auto left = std::chrono::duration_cast<std::chrono::seconds>(
        deadline - std::chrono::steady_clock::now());
    games[i]->WaitForNumberAfter("Finished the run in ", std::max(left, std::chrono::seconds(1)));
    done[i] = HasBestTime(*data[i], BestTimeKey(runs[i].level));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    games[i]->Stop();
    EXPECT_TRUE(done[i]) << runs[i].level << " was not finished:\n" << games[i]->output();
  }
}

}  // namespace
