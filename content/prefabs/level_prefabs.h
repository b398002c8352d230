#pragma once

namespace engine {
class Resources;
}

namespace content {

/// The basic pieces of "Level Prefabs": block, long platform, thin plank, ramp, wall, crate,
/// ball and the team-0 spawn point.
void RegisterLevelPrefabs(engine::Resources& resources);

}  // namespace content
