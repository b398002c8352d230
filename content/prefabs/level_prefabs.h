#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Paths of the basic pieces.
inline constexpr const char* kBlockPrefab = "Level Prefabs/Block";
inline constexpr const char* kLongPlatformPrefab = "Level Prefabs/Long Platform";
inline constexpr const char* kThinPlankPrefab = "Level Prefabs/Thin Plank";
inline constexpr const char* kRampPrefab = "Level Prefabs/Ramp";
inline constexpr const char* kWallPrefab = "Level Prefabs/Wall";
inline constexpr const char* kCratePrefab = "Level Prefabs/Crate";
inline constexpr const char* kBallPrefab = "Level Prefabs/Ball";

/// The basic pieces of "Level Prefabs": block, long platform, thin plank, ramp, wall, crate,
/// ball and the team-0 spawn point.
void RegisterLevelPrefabs(engine::Resources& resources);

}  // namespace content
