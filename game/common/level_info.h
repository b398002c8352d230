#pragma once

#include <string>

namespace vendle {

/// Descriptor of a playable built-in level or arena; a plain value, copied not shared.
struct LevelInfo {
  /// The scene to load.
  std::string name;
  /// Played in teams: team selector in the lobby, no running or best time.
  bool teams = false;
  /// A forced respawn restarts the whole level for everybody.
  bool restartRespawn = false;

  bool operator==(const LevelInfo&) const = default;
};

}  // namespace vendle
