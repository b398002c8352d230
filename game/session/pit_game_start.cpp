#include "game/session/pit_game_start.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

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
  LevelManager* manager = LevelManager::Instance();
  if (manager && !LevelManager::Level().teams) {
    int index = LevelManager::LevelIndex();
    float elapsed = static_cast<float>(world().time().time) - manager->startTime;
    if (index >= 0) RecordBestTime(world().prefs(), index, elapsed);
  }
  engine::NetworkServer* server = world().TryGet<engine::NetworkServer>();
  if (!server || !server->active()) return;
  if (LevelManager::HasLevelOffset(1))
    LevelManager::ServerLoadLevel(world(), LevelManager::GetLevelOffset(1));
  SetEnabled(false);
}

}  // namespace vendle
