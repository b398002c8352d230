/*
 * Shared building steps for prefab templates: each adds a child or a component to an object the
 * caller passes in and sets it up, keeping no state between calls.
 */
#include "content/prefabs/weapon_parts.h"

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/colliders.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace content {

engine::SpriteRenderer& Polygon(engine::GameObject& parent, const char* name,
                                std::vector<engine::Vec2> points, engine::Color color,
                                int order) {
  // The child sits at the parent's origin at unit size, so points are given in the parent's own
  // coordinates, as for the trebuchet's legs.
  auto& sprite =
      PartSprite(parent, name, {0, 0}, {1, 1}, color, order, engine::SpriteShape::kPolygon);
  sprite.points = std::move(points);
  return sprite;
}

engine::ParticleSystem& Particles(engine::GameObject& at, const Burst& burst, bool onWake) {
  auto& particles = at.AddComponent<engine::ParticleSystem>();
  particles.loop = false;
  // With no steady rate and no looping, the burst is the sole source of particles.
  particles.rateOverTime = 0;
  particles.burstCount = burst.count;
  particles.startSpeed = burst.speed;
  particles.startSize = burst.size;
  particles.startLifetime = burst.lifetime;
  particles.gravity = burst.gravity;
  particles.startColor = burst.start;
  particles.endColor = burst.end;
  particles.playOnAwake = onWake;
  particles.sortingOrder = 8;
  return particles;
}

void ServerBody(engine::GameObject& object, bool keepDynamic) {
  // As often as the machines' moving parts: the copies stay within a few centimetres.
  constexpr float kSyncInterval = 0.05f;
  // Adds just the sync; the trebuchet's arm and counterweight get their Rigidbody2D beforehand.
  auto& sync = object.AddComponent<engine::NetworkRigidbody2D>();
  sync.syncInterval = kSyncInterval;
  sync.followDynamic = keepDynamic;
}

void Box(engine::GameObject& root, engine::Vec2 size, float mass, engine::Vec2 offset) {
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  collider.SetSize(size);
  collider.SetOffset(offset);
  // Mass 3 on a 2 by 0.5 box gives density 3 / 1 = 3; both sides must be non-zero.
  collider.SetDensity(mass / (size.x * size.y));
}

}  // namespace content
