#include "game/session/pit_game_start.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"
#include "game/session/run_results.h"

namespace vendle {

bool RecordBestTime(engine::Prefs& prefs, int index, float elapsed) {
  std::string key = LevelManager::BestTimeKey(index);
  if (prefs.HasKey(key) && !(elapsed < prefs.GetFloat(key))) return false;
  prefs.SetFloat(key, elapsed);
  return true;
}

void PitGameStart::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& entering = other.gameObject();
  if (!entering.GetComponent<StickmanLimb>() || !entering.GetComponentInParent<Player>(true) ||
      entering.name != "Pelvis") {
    return;
  }
  LevelManager* manager = LevelManager::Instance(world());
  if (manager && !LevelManager::Level(world()).teams) {
    int index = LevelManager::LevelIndex(world());
    double now = world().time().time;
    float elapsed = static_cast<float>(now - manager->startTime);
    manager->finishTime = now;
    bool newBest = index >= 0 && RecordBestTime(world().prefs(), index, elapsed);
    std::string key = LevelManager::BestTimeKey(index);
    float best = world().prefs().HasKey(key) ? world().prefs().GetFloat(key) : elapsed;
    if (RunResults* results = RunResults::Find(world())) results->Show(elapsed, best, newBest);
  }
  // The run is over: the host's choice on the results decides what comes next.
  SetEnabled(false);
}

}  // namespace vendle
