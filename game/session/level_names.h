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

/// The names FindCatalogueEntry takes, one catalogue entry per line, for a refusal to show.
std::string CatalogueNames(engine::World& world);

}  // namespace vendle
