#pragma once

namespace engine {
class Resources;
}

namespace content {

/// The cannons, their ball and the debris its hard hits leave.
inline constexpr const char* kCannonPrefab = "Level Prefabs/Cannon";
inline constexpr const char* kFallingCannonPrefab = "Level Prefabs/Cannon (falls)";
/// The cannon's mirror image, firing to the left.
inline constexpr const char* kLeftCannonPrefab = "Level Prefabs/Cannon Facing Left";
inline constexpr const char* kCannonballPrefab = "Projectiles/Cannonball";
inline constexpr const char* kCannonballDebrisPrefab = "Effects/Cannonball Debris";

/// Registers the cannons (and the mirrored one), their ball and its debris.
void RegisterCannons(engine::Resources& resources);

}  // namespace content
