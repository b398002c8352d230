/*
 * Turns a trigger contact on the server into a single scene change, going through the touching
 * limb's owner.
 */
#include "game/mechanisms/finish.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider2d.h"
#include "game/mechanisms/figure_part.h"
#include "game/player/player.h"

namespace vendle {

void Finish::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isServer() || reached_ || nextScene.empty()) return;
  Player* owner = LimbOwner(other.gameObject());
  if (!owner || !(owner->Health() > 0)) return;
  engine::NetworkManager* manager = engine::NetworkManager::singleton(world());
  if (!manager) return;
  // Set only once a manager is found, so a touch without one does not use up the goal.
  reached_ = true;
  manager->ServerChangeScene(nextScene);
}

}  // namespace vendle
