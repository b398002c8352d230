#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// How a numbered level looks: its sky from top to bottom, its ground and its far hills.
struct LevelLook {
  engine::Color skyTop;
  engine::Color skyBottom;
  engine::Color ground;
  engine::Color hills;
};

/// What every timed run has: the camera, the touch overlay with the clock, the sky of `look`,
/// the banner with the level's name and the results panel for the end of the run.
void BeginRun(engine::World& world, const LevelLook& look);

/// A block of the level's ground from `left` to `right` whose top is at `top`, reaching
/// `depth` below it.
engine::GameObject& Ground(engine::World& world, const LevelLook& look, const char* name,
                           float left, float right, float top = 0, float depth = 8);

/// The wall of rock that closes the level on the left, its right face at `x`.
void LeftWall(engine::World& world, const LevelLook& look, float x);

/// The wall of rock that closes a level running leftwards, on the right, its left face at `x`.
void RightWall(engine::World& world, const LevelLook& look, float x);

/// A chasm from `left` to `right` whose floor at `floor` is lined with turning saw blades.
void SawPit(engine::World& world, const LevelLook& look, const std::string& name, float left,
            float right, float floor = -5);

/// The end pit: a hole six units wide whose mouth is centred on `opening`, with a floor and a
/// far wall, and a glowing trigger inside that ends the run. The ground before it ends at its
/// edge; the far wall stands on the side `farSide` (1 right, -1 left).
void EndPit(engine::World& world, const LevelLook& look, engine::Vec2 opening, float farSide = 1);

/// The start of the run: where every figure first stands (priority 0).
void StartAt(engine::World& world, engine::Vec2 at);

/// A checkpoint whose spawn point outranks the start's and every earlier checkpoint's.
void CheckpointAt(engine::World& world, const std::string& name, engine::Vec2 at, int priority);

}  // namespace content
