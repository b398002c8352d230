#pragma once

#include <vector>

#include "engine/net/network_behaviour.h"

namespace vendle {

/// A respawn location of a level. Its fields live on the server's copy, where the respawn
/// reads them.
class Spawnpoint final : public engine::NetworkBehaviour {
 public:
  bool active = true;
  int team = 0;
  int priority = 0;
  /// Turns itself active when a player's figure walks into its trigger area.
  bool activateWithTrigger = false;

  /// The spawn point a player of `team` respawns at: the active one of that team with the
  /// highest priority, the later in `candidates` among equals; nullptr when none serves.
  static Spawnpoint* Choose(const std::vector<Spawnpoint*>& candidates, int team);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace vendle
