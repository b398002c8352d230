#pragma once

#include <optional>
#include <string>

#include "engine/physics/physics2d.h"
#include "game/levels/level.h"

namespace vendle {

/// The most other moving pieces one moving piece of a level may overlap: as many as physics
/// keeps contacts for one body.
inline constexpr int kMostOverlappedPieces = engine::Physics2D::kMaxBodyContacts;

/// Why the level's moving pieces cannot be simulated: one of them overlaps more than
/// kMostOverlappedPieces others (physics would pair every two of a pile, thousands of crates
/// in one spot taking gigabytes before the first step ends), or nullopt. Each piece counts as
/// the unit square (a crate) at its scale and rotation, within the level limits.
std::optional<std::string> PiledPieces(const Level& level);

}  // namespace vendle
