#pragma once

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace vendle {
class Spawnpoint;
}

namespace content {

/// Adds a filled shape of `size` to `object`.
engine::SpriteRenderer& AddSprite(engine::GameObject& object, engine::Vec2 size,
                                  engine::Color color, int sortingOrder = 0,
                                  engine::SpriteShape shape = engine::SpriteShape::kBox);

/// A solid, drawn box of level geometry (ground, walls, platforms) with no body of its own.
engine::GameObject& StaticBlock(engine::World& world, const char* name, engine::Vec2 center,
                                engine::Vec2 size, engine::Color color, int sortingOrder = 0);

/// A networked spawn point with its priority.
vendle::Spawnpoint& SpawnPoint(engine::World& world, const char* name, engine::Vec2 at,
                               int priority);

/// A loose wooden crate with a body of its own.
engine::GameObject& Crate(engine::World& world, engine::Vec2 at);

}  // namespace content
