#pragma once

#include "engine/core/math.h"

namespace vendle {

/// Where a figure's arms hang from: a little above the centre of its torso (the main body).
engine::Vec2 ShoulderOf(engine::Vec2 torso);

/// The aiming stick of a pointer held at `pointer` (world units): the full-length direction from
/// the shoulders to it, straight up while the pointer sits on the shoulders themselves.
engine::Vec2 AimTowards(engine::Vec2 shoulder, engine::Vec2 pointer);

}  // namespace vendle
