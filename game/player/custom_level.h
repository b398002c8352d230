#pragma once

#include <cstddef>
#include <string>

#include "game/levels/level.h"

namespace engine {
class World;
}

namespace vendle {

/// What building a level document in a session did: the entries it went through (built
/// here, or left to the host's spawns), and the failure that stopped it, empty when none did.
struct CustomLevelBuild {
  size_t entries = 0;
  std::string failure;
};

/// Builds a level document inside a running session, entry by entry in order: a plain
/// template's copy on every peer that runs it, a networked template's copy only `onServer`,
/// which spawns it on every client. An entry whose template this peer does not have stops the
/// build with an error naming it; the entries before it stay. The copies have no parent and
/// stay until the scene changes.
CustomLevelBuild LoadCustomLevel(engine::World& world, const Level& level, bool onServer);

}  // namespace vendle
