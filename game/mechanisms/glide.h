#pragma once

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace vendle {

/// Moves an object to `position` by the end of the current physics step. An object with a
/// moving body travels there with the velocity that lands it, so that it carries what stands
/// on it and replicates with that velocity; anything else is placed at once.
void GlideTo(engine::Transform& transform, engine::Vec3 position);

}  // namespace vendle
