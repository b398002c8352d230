#pragma once

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Resources;
class World;
}  // namespace engine
namespace vendle {
class StickmanController;
}

namespace content {

/// Path of the figure's body template.
inline constexpr const char* kStickmanPrefab = "Stickman";

/// Registers the body template.
void RegisterStickman(engine::Resources& resources);

/// Fills `root` with one body: eleven limbs on breakable hinges, two hands, the main body with
/// its ground mover and upright support, and the probes.
void BuildStickman(engine::GameObject& root);

/// A figure without a player: a controller with its pose rig at the world origin and a body
/// standing with its soles at `feet`.
vendle::StickmanController& SpawnFigure(engine::World& world, engine::Vec2 feet,
                                        const char* name = "Figure");

}  // namespace content
