#pragma once

namespace engine {
class World;
}

namespace content {

/// The results of a timed run, hidden until a figure reaches the end pit: the level's name, the
/// run's time and the best, the host's Next level, Retry and Menu, a client's waiting line.
void BuildRunResults(engine::World& world);

}  // namespace content
