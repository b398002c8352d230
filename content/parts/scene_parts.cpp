#include "content/parts/scene_parts.h"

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

engine::GameObject& Crate(engine::World& world, engine::Vec2 at) {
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
