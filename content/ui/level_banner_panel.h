#pragma once

namespace engine {
class World;
}

namespace content {

/// The level's number and name over the top of the screen for the first seconds of a level,
/// below the run's clock.
void BuildLevelBanner(engine::World& world);

}  // namespace content
