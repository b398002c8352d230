#pragma once

namespace engine {
class World;
}

namespace content {

/// Registers every scene and template of the game with the World.
void Install(engine::World& world);

}  // namespace content
