#pragma once

#include "engine/core/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// A copy of the template at `path` at `at`, or nullptr (with a logged error) when there is
/// no such template.
engine::GameObject* Place(engine::World& world, const char* path, engine::Vec2 at);

}  // namespace content
