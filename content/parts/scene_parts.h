#pragma once

#include <cstdint>
#include <string>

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

/// An empty child of `parent` at the local position `at`.
engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec2 at);

/// A child of `parent` at the local position `at`, drawn as a filled shape of `size`.
engine::SpriteRenderer& PartSprite(engine::GameObject& parent, const char* name, engine::Vec2 at,
                                   engine::Vec2 size, engine::Color color, int sortingOrder = 0,
                                   engine::SpriteShape shape = engine::SpriteShape::kBox);

/// A solid, drawn box of level geometry (ground, walls, platforms) with no body of its own.
engine::GameObject& StaticBlock(engine::World& world, const char* name, engine::Vec2 center,
                                engine::Vec2 size, engine::Color color, int sortingOrder = 0);

/// A networked spawn point with its priority.
vendle::Spawnpoint& SpawnPoint(engine::World& world, const char* name, engine::Vec2 at,
                               int priority);

/// The level's shared clock (SharedClock): one networked object per playable level.
void SharedClockObject(engine::World& world);

/// Makes the body on `root` a loose prop: networked, simulated by the server, and by the
/// client of the player whose hand holds it.
void MakeLooseProp(engine::GameObject& root);

/// A loose wooden crate with a body of its own, named as given (unique within the level).
engine::GameObject& Crate(engine::World& world, const char* name, engine::Vec2 at);

/// A copy of the template at `at`, named as given (unique within the level).
engine::GameObject& Place(engine::World& world, const char* prefab, const std::string& name,
                          engine::Vec2 at, float rotation = 0);

/// Links `source` to input `input` of `target` as the level editor's link tool does: a lever
/// into a gate's input, a gate to the door or lamp it switches. A link the two pieces cannot
/// make is logged as an error.
void Link(engine::GameObject& source, engine::GameObject& target, uint32_t input = 0);

}  // namespace content
