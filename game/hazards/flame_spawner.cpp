/*
 * Schedules its own removal at the start, then draws a random number each physics step to decide
 * on a flame.
 */
#include "game/hazards/flame_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace vendle {

void FlameSpawner::Start() {
  world().Destroy(gameObject(), kLifetime);
}

void FlameSpawner::FixedUpdate() {
  if (!flame || !(world().random().Value() < kChance)) return;
  world().Instantiate(*flame, transform().position(), 0);
}

}  // namespace vendle
