#pragma once

namespace engine {
class World;
}

namespace content {

/// Registers every scene by name (and build index where it has one).
void RegisterScenes(engine::World& world);

void BuildSandbox(engine::World& world);
/// Flat ground with a step, a slope, a drop and a low ceiling for trying the stick figure.
void BuildFigureLab(engine::World& world);
/// The arena: ground, platforms, spawn points and a glued crate.
void BuildSandboxArena(engine::World& world);
/// Stands with every weapon, targets and a rocket, for trying the weapons.
void BuildWeaponsRange(engine::World& world);
/// An arena with every mechanism and wired assembly, to try them together.
void BuildWorkshop(engine::World& world);

}  // namespace content
