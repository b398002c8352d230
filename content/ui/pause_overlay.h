#pragma once

namespace engine {
class World;
}

namespace content {

/// The pause menu of a playable level: a pause button for touch, the respawn button and the
/// menu panel (continue, respawn, restart, previous, skip, leave).
void BuildPauseMenu(engine::World& world);

}  // namespace content
