/*
 * Composes arena pieces from the helpers in scene_parts: shapes that are only drawn, and stands
 * with a copy of a prefab resting on them. The earth and the stands both take y = 0 as ground
 * level.
 */
#include "content/parts/arena_parts.h"

#include <string>

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace content {

namespace {
// A stand's top sits where a figure's hands reach when it aims a little downwards.
constexpr float kStandHeight = 1.05f;
}  // namespace

engine::GameObject& Scenery(engine::World& world, const char* name, engine::Vec2 center,
                            engine::Vec2 size, engine::Color color, engine::SpriteShape shape,
                            int sortingOrder) {
  engine::GameObject& piece = world.CreateObject(name);
  piece.transform().SetPosition(center);
  AddSprite(piece, size, color, sortingOrder, shape);
  return piece;
}

void Earth(engine::World& world, float width, engine::Color color) {
  constexpr float kDepth = 30;
  // A centre at -15 with a depth of 30 spans y = -30 to 0; order -19 draws it over scenery left at
  // -20.
  Scenery(world, "Earth", {0, -kDepth / 2}, {width, kDepth}, color, engine::SpriteShape::kBox, -19);
}

void StandWith(engine::World& world, const char* prefab, const char* name, float x, float lift,
             engine::Color color) {
  // Half of 1.05 as the centre puts the foot at y = 0. The suffix keeps the stand's name apart
  // from the copy's.
  StaticBlock(world, (std::string(name) + " Stand").c_str(), {x, kStandHeight / 2},
              {0.4f, kStandHeight}, color);
  Place(world, prefab, name, {x, kStandHeight + lift});
}

}  // namespace content
