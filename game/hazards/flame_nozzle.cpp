/*
 * Places a new burst at the nozzle's position and rotation, if one is set.
 */
#include "game/hazards/flame_nozzle.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vendle {

void FlameNozzle::Ignite() {
  if (burst) world().Instantiate(*burst, transform().position(), transform().rotation());
}

}  // namespace vendle
