/*
 * Tells the limbs of a player's figure from other objects by the limb component on the part and
 * the player above it.
 */
#include "game/mechanisms/figure_part.h"

#include "engine/core/game_object.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

namespace vendle {

Player* LimbOwner(engine::GameObject& part) {
  if (!part.GetComponent<StickmanLimb>()) return nullptr;
  return part.GetComponentInParent<Player>(true);
}

bool IsPlayersPelvis(engine::GameObject& part) {
  return part.name == "Pelvis" && LimbOwner(part);
}

}  // namespace vendle
