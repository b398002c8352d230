#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Paths of the hazard templates in the level editor's folder.
inline constexpr const char* kTurretPrefab = "Level Prefabs/Turret";
inline constexpr const char* kLaserPrefab = "Level Prefabs/Laser";
inline constexpr const char* kSpikePrefab = "Level Prefabs/Spike";
inline constexpr const char* kLandminePrefab = "Level Prefabs/Landmine";
inline constexpr const char* kFlameJetPrefab = "Level Prefabs/Flame Jet";
/// Effects that every peer makes for itself: one flame, and a two-second burst of them.
inline constexpr const char* kFlamePrefab = "Effects/Flame";
inline constexpr const char* kFlameBurstPrefab = "Effects/Flame Burst";
/// Wired assemblies, each one object.
inline constexpr const char* kButtonTurretPrefab = "Level Prefabs/Button Turret";
inline constexpr const char* kLeverLaserPrefab = "Level Prefabs/Lever Laser";

/// Registers the hazards and their wired assemblies (after the weapons: a turret loads its
/// bullet).
void RegisterHazards(engine::Resources& resources);

}  // namespace content
