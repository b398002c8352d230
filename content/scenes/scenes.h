#pragma once

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace content {

/// The scenes the session moves between by name.
inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kLobbyScene = "Lobby";
/// Build index 2: where a saved level is played.
inline constexpr const char* kCustomLevelScene = "Custom Level";

/// Registers every scene by name (and build index where it has one).
void RegisterScenes(engine::World& world);

/// Build index 0: the session object (network manager with discovery), which opens the menu.
void BuildBoot(engine::World& world);
/// The title screen with the level, arena and server lists.
void BuildMenu(engine::World& world);
/// The lobby: the chosen level, the players waiting, the team choice and the host's start.
void BuildLobby(engine::World& world);
/// Build index 2: a floor between two walls and a default spawn point, on which every peer
/// builds the saved level the host plays (the level's own spawn points come first).
void BuildCustomLevel(engine::World& world);

void BuildSandbox(engine::World& world);
/// Flat ground with a step, a slope, a drop and a low ceiling for trying the stick figure.
void BuildFigureLab(engine::World& world);
/// The arena: ground, platforms, spawn points and a glued crate.
void BuildSandboxArena(engine::World& world);
/// The level editor: palette, inspector, dialogs and an empty level on a grid.
void BuildLevelEditor(engine::World& world);
/// The templates the editor's interface is made of (its palette entry).
void RegisterLevelEditorParts(engine::Resources& resources);
/// Stands with every weapon, targets and a rocket, for trying the weapons.
void BuildWeaponsRange(engine::World& world);
/// An arena with every mechanism and wired assembly, to try them together.
void BuildWorkshop(engine::World& world);
/// Two bases for four teams across open ground, bots between them.
void BuildTeamSandbox(engine::World& world);
/// Two camps facing each other across a pit, each with a trebuchet, a cannon and a sword.
void BuildSiege(engine::World& world);
/// The numbered levels, in catalogue order: timed runs from a start to the end pit, each
/// teaching one new thing.
void BuildFirstSteps(engine::World& world);
void BuildGaps(engine::World& world);
void BuildOpenDoors(engine::World& world);
void BuildObstacleCourse(engine::World& world);
void BuildLevers(engine::World& world);
void BuildTurrets(engine::World& world);
void BuildLasersAndSpikes(engine::World& world);
void BuildZeroGravity(engine::World& world);
void BuildGauntlet(engine::World& world);
/// An arena with every hazard and environment piece, to try them together.
void BuildHazardYard(engine::World& world);

}  // namespace content
