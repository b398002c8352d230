#pragma once

#include <string>

#include "engine/net/call_limits.h"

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

/// A saved level's display name as a peer receives it: a file name's length at most.
inline constexpr engine::Limit<std::string> kCustomLevelNameLimit{.maxLength = 255};

}  // namespace vendle

namespace engine {

/// A level as a peer receives it: a scene name of at most kLongestName characters.
template <>
struct Limit<vendle::LevelInfo> {
  static constexpr size_t kLongestName = 255;
  Limit<std::string> name{.maxLength = kLongestName};

  const char* Check(vendle::LevelInfo& level) const { return name.Check(level.name); }
};

}  // namespace engine
