#pragma once

namespace engine {
class World;
}
namespace vendle {
class LevelManager;
}

namespace content {

/// Scene names of the catalogue's arenas and levels, as their catalogue entries give them.
inline constexpr const char* kSandboxArena = "Sandbox Arena";
inline constexpr const char* kWeaponsRange = "Weapons Range";
/// The arena with every mechanism.
inline constexpr const char* kWorkshop = "Workshop";
inline constexpr const char* kTeamArena = "Arenas/Arena - Team Sandbox";
/// Two teams with siege machines.
inline constexpr const char* kSiegeArena = "Siege";
/// The numbered levels, in catalogue order.
inline constexpr const char* kFirstStepsLevel = "Levels/First Steps";
inline constexpr const char* kGapsLevel = "Levels/Gaps";
inline constexpr const char* kOpenDoorsLevel = "Levels/Open Doors";
inline constexpr const char* kObstacleCourseLevel = "Levels/Obstacle Course";
inline constexpr const char* kLeversLevel = "Levels/Levers";
inline constexpr const char* kTurretsLevel = "Levels/Turrets";
inline constexpr const char* kLasersAndSpikesLevel = "Levels/Lasers and Spikes";
inline constexpr const char* kZeroGravityLevel = "Levels/Zero Gravity";
inline constexpr const char* kGauntletLevel = "Levels/Gauntlet";
/// The arena with every hazard and environment piece.
inline constexpr const char* kHazardYard = "Hazard Yard";

/// The level manager with the game's catalogues; made by the first scene that needs it and
/// kept across loads, so every later call returns the same one.
vendle::LevelManager& EnsureLevelManager(engine::World& world);

}  // namespace content
