#pragma once

#include "engine/core/math.h"

namespace engine {

/// How loud a sound in the world is and where it sits between the speakers.
struct Placement {
  float volume = 1;  // 0..1
  float pan = 0;     // -1 all left, 0 centre, 1 all right
};

/// A sound at `source` heard from `listener` (the camera): full volume up to `nearby` units
/// away, falling to silence at `hearing` units; panned by its sideways offset, all the way
/// at `panWidth` units to a side.
Placement PlaceSound(Vec2 source, Vec2 listener, float nearby = 4, float hearing = 40,
                     float panWidth = 16);

/// The left and right gains (0..1) of a pan, at equal power: a centred sound is at 0.707 on
/// both sides, so it sounds as loud as one on a side.
Vec2 PanGains(float pan);

}  // namespace engine
