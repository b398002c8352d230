/*
 * Assembles the recurring pieces of a level by creating objects and adding components to them in
 * code. Solid pieces give the same size to collider and sprite, so what is drawn is what is hit.
 * Networked pieces carry a NetworkIdentity, and loose ones add body syncing on top of it. Place
 * and Link come last in building a level: copies of templates first, then the links between pieces
 * that already exist.
 */
#include "content/parts/scene_parts.h"

#include "engine/core/world.h"
#include "engine/core/resources.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/level_links.h"
#include "game/mechanisms/shared_clock.h"
#include "game/player/spawnpoint.h"
#include "game/interaction/loose_prop.h"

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

engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec2 at) {
  // Creating the child under the parent's transform makes `at` a local offset, so the part moves
  // and turns with its parent.
  engine::GameObject& part = parent.world().CreateObject(name, &parent.transform());
  part.transform().SetLocalPosition(at);
  return part;
}

engine::SpriteRenderer& PartSprite(engine::GameObject& parent, const char* name, engine::Vec2 at,
                                   engine::Vec2 size, engine::Color color, int sortingOrder,
                                   engine::SpriteShape shape) {
  // Only the sprite comes back; the child object is reached through the sprite's gameObject().
  return AddSprite(Part(parent, name, at), size, color, sortingOrder, shape);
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

void SharedClockObject(engine::World& world) {
  engine::GameObject& object = world.CreateObject("Shared Clock");
  object.AddComponent<engine::NetworkIdentity>();
  object.AddComponent<vendle::SharedClock>();
}

void MakeLooseProp(engine::GameObject& root) {
  // States as often as a machine's moving parts: the copies stay within a few centimetres.
  constexpr float kSyncInterval = 0.05f;
  // A root that already has an identity keeps it, so making a networked object loose does not give
  // it a second one.
  if (!root.GetComponent<engine::NetworkIdentity>()) root.AddComponent<engine::NetworkIdentity>();
  auto& sync = root.AddComponent<engine::NetworkRigidbody2D>();
  // Without this flag the client whose player holds the prop could not drive its body for the
  // others.
  sync.clientAuthority = true;
  sync.syncInterval = kSyncInterval;
  root.AddComponent<vendle::LooseProp>();
}

engine::GameObject& Crate(engine::World& world, const char* name, engine::Vec2 at) {
  constexpr engine::Vec2 kSize{0.8f, 0.8f};
  engine::GameObject& crate = world.CreateObject(name);
  crate.transform().SetPosition(at);
  // The body has to be added here: MakeLooseProp adds the syncing and the prop component but no
  // Rigidbody2D.
  crate.AddComponent<engine::Rigidbody2D>();
  crate.AddComponent<engine::BoxCollider2D>().SetSize(kSize);
  auto& box = crate.AddComponent<engine::SpriteRenderer>();
  box.size = kSize;
  box.color = engine::Color::Bytes(176, 128, 72);
  MakeLooseProp(crate);
  return crate;
}

engine::GameObject& Place(engine::World& world, const char* prefab, const std::string& name,
                          engine::Vec2 at, float rotation) {
  // Load's result is dereferenced at once, so `prefab` must be the path of a template that is
  // already registered.
  engine::GameObject& placed =
      world.Instantiate(*world.resources().Load(prefab), {at.x, at.y, 0}, rotation);
  // Replaces the name the copy came with. Link's error message prints these names, so unique ones
  // show which pair failed.
  placed.name = name;
  return placed;
}

void Link(engine::GameObject& source, engine::GameObject& target, uint32_t input) {
  // A refused link is logged and nothing more: the level goes on being built, with the two pieces
  // unconnected.
  if (vendle::MakeLink(source, target, input)) return;
  source.world().log().Error("No link from " + source.name + " to " + target.name + ".");
}

}  // namespace content
