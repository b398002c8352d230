/*
 * Rebuilds the limb list from scratch, so starting again adds no duplicates.
 */
#include "game/player/ragdoll.h"

#include "engine/core/game_object.h"

namespace vendle {

void Ragdoll::Start() {
  limbs.clear();
  for (StickmanLimb* limb : GetComponentsInChildren<StickmanLimb>(true)) limbs.emplace_back(limb);
}

}  // namespace vendle
