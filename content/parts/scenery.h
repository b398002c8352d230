#pragma once

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {
class World;
}

/// Scenery: what a level shows around its play without touching it. Nothing here has a
/// collider or a body, and all of it draws behind the pieces of play.
namespace content::scenery {

/// The sky over the whole window, from `top` down to `bottom`.
void Sky(engine::World& world, engine::Color top, engine::Color bottom);

/// A rounded hill in the distance standing on `foot` (the middle of its base).
void Hill(engine::World& world, engine::Vec2 foot, engine::Vec2 size, engine::Color color);

/// A cloud of three puffs, `width` wide, centred on `at`.
void Cloud(engine::World& world, engine::Vec2 at, float width,
           engine::Color color = engine::Color::Bytes(255, 255, 255, 210));

/// A signpost standing on the ground at `foot` with a one-line hint on its board.
void Sign(engine::World& world, engine::Vec2 foot, const char* hint);

}  // namespace content::scenery
