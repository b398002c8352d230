#pragma once

#include "engine/core/math.h"

namespace engine {
class Transform;
class Rigidbody2D;
}  // namespace engine

namespace vendle {

/// Moves an object to `position` by the end of the current physics step. An object with a
/// moving body (`body`, its own, or null) travels there with the velocity that lands it, so
/// that it carries what stands on it and replicates with that velocity; anything else is
/// placed at once. A body already resting there is left to sleep.
void GlideTo(engine::Transform& transform, engine::Rigidbody2D* body, engine::Vec3 position);

}  // namespace vendle
