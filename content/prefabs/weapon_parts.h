#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace content {

/// Weapons draw over the figures that carry them.
inline constexpr int kWeaponOrder = 5;

inline constexpr engine::Color kIron = engine::Color::Bytes(44, 46, 52);
inline constexpr engine::Color kIronRim = engine::Color::Bytes(70, 74, 82);

/// A child of `parent` drawn as the filled polygon of `points`.
engine::SpriteRenderer& Polygon(engine::GameObject& parent, const char* name,
                                std::vector<engine::Vec2> points, engine::Color color,
                                int order = kWeaponOrder);

/// A burst effect that only emits when asked (shells, flashes) or once when it wakes.
struct Burst {
  int count;
  float speed;
  float size;
  float lifetime;
  float gravity;
  engine::Color start;
  engine::Color end;
};

engine::ParticleSystem& Particles(engine::GameObject& at, const Burst& burst, bool onWake);

/// Gives the body on `object` one authority, the server, whose states every client follows
/// (kinematic, or `keepDynamic`: flying on by itself between states).
void ServerBody(engine::GameObject& object, bool keepDynamic);

/// A box collider of `size` around `offset` whose density gives it `mass`.
void Box(engine::GameObject& root, engine::Vec2 size, float mass, engine::Vec2 offset = {});

}  // namespace content
