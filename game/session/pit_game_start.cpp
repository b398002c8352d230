#include "game/session/pit_game_start.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "game/common/level_manager.h"
#include "game/mechanisms/figure_part.h"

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

void PitGameStart::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayersPelvis(other.gameObject())) return;
  LevelManager* manager = LevelManager::Instance(world());
  if (manager && !teams_ && levelIndex_ >= 0) {
    float elapsed = static_cast<float>(world().time().time - manager->startTime);
    RecordBestTime(world().prefs(), levelIndex_, elapsed);
  }
  engine::NetworkServer* server = world().TryGet<engine::NetworkServer>();
  if (!server || !server->active() || movedOn_) return;
  movedOn_ = true;
  if (LevelManager::HasLevelOffset(world(), 1))
    LevelManager::ServerLoadLevel(world(), LevelManager::GetLevelOffset(world(), 1));
  SetEnabled(false);
}

}  // namespace vendle
