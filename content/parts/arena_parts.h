#pragma once

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// A drawn shape behind the play (a hill, the sun, a banner): no collider, nothing touches it.
engine::GameObject& Scenery(engine::World& world, const char* name, engine::Vec2 center,
                            engine::Vec2 size, engine::Color color,
                            engine::SpriteShape shape = engine::SpriteShape::kBox,
                            int sortingOrder = -20);

/// The earth below a ground whose top is at y = 0, `width` wide, hiding what lies behind it.
void Earth(engine::World& world, float width, engine::Color color);

/// The wood of the stands that weapons lie on.
inline constexpr engine::Color kStandWood = engine::Color::Bytes(150, 132, 104);

/// A stand on the ground at `x` with a copy of `prefab` lying on it, `lift` above its top,
/// where a figure's hands reach when it aims a little downwards.
void StandWith(engine::World& world, const char* prefab, const char* name, float x, float lift,
             engine::Color color);

}  // namespace content
