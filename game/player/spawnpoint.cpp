#include "game/player/spawnpoint.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "game/player/character_controller2d.h"
#include "game/player/player.h"

namespace vendle {

Spawnpoint* Spawnpoint::Choose(const std::vector<Spawnpoint*>& candidates, int team) {
  std::vector<Spawnpoint*> sorted = candidates;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Spawnpoint* a, const Spawnpoint* b) {
    return a->priority < b->priority;
  });
  Spawnpoint* chosen = nullptr;
  for (Spawnpoint* point : sorted) {
    if (point->active && point->team == team) chosen = point;
  }
  return chosen;
}

void Spawnpoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isServer() || !activateWithTrigger) return;
  // Only a figure's main body carries the ground mover; a bot's figure has no player above it.
  if (other.GetComponent<CharacterController2D>() && other.GetComponentInParent<Player>(true)) {
    active = true;
  }
}

}  // namespace vendle
