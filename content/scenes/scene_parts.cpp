/*
 * Assembles common scene objects from engine components. The helpers work on the given world or
 * object and return a reference to what they made, so callers can adjust it further. StaticBlock
 * draws through AddSprite, and SpawnRow places its points through SpawnPoint.
 */
#include "content/scenes/scene_parts.h"

#include <string>

#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/spawnpoint.h"

namespace content {

engine::SpriteRenderer& AddSprite(engine::GameObject& object, engine::Vec2 size,
                                  engine::Color color, int sortingOrder,
                                  engine::SpriteShape shape) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  sprite.sortingOrder = sortingOrder;
  return sprite;
}

// One size serves both collider and sprite, so the drawn box matches the solid one. No Rigidbody2D
// is added, which sets a block apart from the box Crate makes.
engine::GameObject& StaticBlock(engine::World& world, const char* name, engine::Vec2 center,
                                engine::Vec2 size, engine::Color color, int sortingOrder) {
  engine::GameObject& block = world.CreateObject(name);
  block.transform().SetPosition(center);
  block.AddComponent<engine::BoxCollider2D>().SetSize(size);
  AddSprite(block, size, color, sortingOrder);
  return block;
}

vendle::Spawnpoint& SpawnPoint(engine::World& world, const char* name, engine::Vec2 at,
                               int priority) {
  engine::GameObject& object = world.CreateObject(name);
  object.transform().SetPosition(at);
  object.AddComponent<engine::NetworkIdentity>();
  auto& point = object.AddComponent<vendle::Spawnpoint>();
  point.priority = priority;
  return point;
}

vendle::Spawnpoint& SpawnRow(engine::World& world, const char* name, engine::Vec2 first, float step,
                             int priority) {
  // Among equal priorities the respawn hands out the last one first, so the row is built
  // from its far end back to `first`.
  for (int turn = kSpawnRow - 1; turn > 0; --turn) {
    // The plain name belongs to the point at `first`, so the others count from 2. With a row of 3,
    // the loop makes "name 3" two steps away, then "name 2" one step away, and the return line
    // makes "name" last.
    const std::string numbered = std::string(name) + " " + std::to_string(turn + 1);
    SpawnPoint(world, numbered.c_str(), {first.x + step * static_cast<float>(turn), first.y},
               priority);
  }
  return SpawnPoint(world, name, first, priority);
}

engine::GameObject& Crate(engine::World& world, engine::Vec2 at) {
  // With this height, a crate rests on ground at y 0 when its centre is at y 0.4.
  constexpr engine::Vec2 kSize{0.8f, 0.8f};
  engine::GameObject& crate = world.CreateObject("Crate");
  crate.transform().SetPosition(at);
  crate.AddComponent<engine::Rigidbody2D>();
  crate.AddComponent<engine::BoxCollider2D>().SetSize(kSize);
  auto& box = crate.AddComponent<engine::SpriteRenderer>();
  box.size = kSize;
  box.color = engine::Color::Bytes(176, 128, 72);
  return crate;
}

}  // namespace content
