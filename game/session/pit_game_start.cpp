#include "game/session/pit_game_start.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "game/common/level_manager.h"
#include "game/mechanisms/figure_part.h"
#include "game/session/run_results.h"

namespace vendle {

bool RecordBestTime(engine::Prefs& prefs, int index, float elapsed) {
  std::string key = LevelManager::BestTimeKey(index);
  if (prefs.HasKey(key) && !(elapsed < prefs.GetFloat(key))) return false;
  prefs.SetFloat(key, elapsed);
  return true;
}

void PitGameStart::Start() {
  levelIndex_ = LevelManager::LevelIndex(world());
  teams_ = LevelManager::Level(world()).teams;
}

// Trigger events still reach a switched-off component, so the flag keeps the run to its first
// pelvis.
void PitGameStart::OnTriggerEnter2D(engine::Collider2D& other) {
  if (finished_ || !IsPlayersPelvis(other.gameObject())) return;
  finished_ = true;
  LevelManager* manager = LevelManager::Instance(world());
  if (manager && !teams_) {
    double now = world().time().time;
    float elapsed = static_cast<float>(now - manager->startTime);
    manager->finishTime = now;
    bool newBest = levelIndex_ >= 0 && RecordBestTime(world().prefs(), levelIndex_, elapsed);
    std::string key = LevelManager::BestTimeKey(levelIndex_);
    float best = world().prefs().HasKey(key) ? world().prefs().GetFloat(key) : elapsed;
    if (RunResults* results = RunResults::Find(world())) results->Show(elapsed, best, newBest);
    world().log().Info("Finished the run in " + std::to_string(elapsed) + " s");
  }
  // The run is over: the host's choice on the results decides what comes next.
  SetEnabled(false);
}

}  // namespace vendle
