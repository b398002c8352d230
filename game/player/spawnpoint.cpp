#include "game/player/spawnpoint.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "game/player/character_controller2d.h"

namespace vendle {

Spawnpoint* Spawnpoint::Choose(const std::vector<Spawnpoint*>& candidates, int team, int turn) {
  std::vector<Spawnpoint*> usable;
  for (Spawnpoint* point : candidates) {
    if (point->active && point->team == team) usable.push_back(point);
  }
  if (usable.empty()) return nullptr;
  std::stable_sort(usable.begin(), usable.end(), [](const Spawnpoint* a, const Spawnpoint* b) {
    return a->priority < b->priority;
  });
  const int best = usable.back()->priority;
  const auto equals = std::count_if(usable.begin(), usable.end(), [best](const Spawnpoint* point) {
    return point->priority == best;
  });
  const auto back = static_cast<std::ptrdiff_t>(std::max(turn, 0) % equals);
  return usable[usable.size() - 1 - static_cast<size_t>(back)];
}

void Spawnpoint::OnTriggerEnter2D(engine::Collider2D& other) {
  // Only a figure's main body carries the ground mover.
  if (!isServer() || !activateWithTrigger) return;
  if (other.GetComponent<CharacterController2D>()) active = true;
}

}  // namespace vendle
