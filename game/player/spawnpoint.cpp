#include "game/player/spawnpoint.h"

#include <algorithm>

namespace vendle {

Spawnpoint* Spawnpoint::Choose(const std::vector<Spawnpoint*>& candidates, int team) {
  std::vector<Spawnpoint*> sorted = candidates;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Spawnpoint* a, const Spawnpoint* b) { return a->priority < b->priority; });
  Spawnpoint* chosen = nullptr;
  for (Spawnpoint* point : sorted) {
    if (point->active && point->team == team) chosen = point;
  }
  return chosen;
}

}  // namespace vendle
