#pragma once

#include <functional>

#include "engine/core/math.h"

namespace engine {
class Physics2D;
}

namespace vendle {

/// Players who spawn at the same point stand in a row beside it: the `slot`-th player (0 first,
/// in join order) takes the `slot`-th free place of 0, +1, -1, +2, -2, ... figure widths. A
/// place is free when `free` says so; with no free place within reach the point itself serves.
engine::Vec3 SpawnInRow(engine::Vec3 point, int slot,
                        const std::function<bool(engine::Vec2)>& free);

/// Whether a figure fits standing at `feet`: nothing solid where it stands, ground under it.
bool FigureFits(const engine::Physics2D& physics, engine::Vec2 feet);

}  // namespace vendle
