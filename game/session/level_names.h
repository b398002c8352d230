#pragma once

#include <optional>
#include <string>

#include "game/common/level_info.h"

namespace engine {
class World;
}

namespace vendle {

/// The catalogue arena or level that `name` names: its scene name ("Levels/Gaps"), its caption
/// ("#02", an arena's name) or its display name ("Gaps"), in any letter case. Empty names the
/// first arena. No value when nothing matches.
std::optional<LevelInfo> FindCatalogueEntry(engine::World& world, const std::string& name);

/// The catalogue for scripts, one entry a line, the numbered levels first: its position in
/// its catalogue (from 1), "level" or "arena", its scene name and "teams" or "solo", separated
/// by tabs ("3\tlevel\tLevels/Obstacle Course\tsolo").
std::string CatalogueListing(engine::World& world);

/// The names FindCatalogueEntry takes, one catalogue entry per line, for a refusal to show.
std::string CatalogueNames(engine::World& world);

}  // namespace vendle
