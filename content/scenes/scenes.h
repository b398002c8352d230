#pragma once

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace content {

/// Registers every scene by name (and build index where it has one).
void RegisterScenes(engine::World& world);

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

}  // namespace content
