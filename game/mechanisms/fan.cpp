#include "game/mechanisms/fan.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/rotor_motor.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

void Fan::OnTriggerStay2D(engine::Collider2D& other) {
  if (!active) return;
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Applied a little off the body's centre, so that what is blown also tumbles.
  engine::Vec2 at = body->transform().position().xy() + world().random().InsideUnitSphere().xy();
  body->AddForceAtPosition(transform().up() * force, at);
}

void Fan::FixedUpdate() {
  float k = active ? 1.0f : 0.0f;
  if (engine::ParticleSystem* stream = ps.get()) {
    stream->gameObject().SetActive(active);
    stream->startSpeed = (force + 1) * k;
  }
  if (engine::RotorMotor* rotor = hj.get()) {
    rotor->motor = {force / 10 * 1000 * k, force / 10 * 80 * k, false};
  }
}

// The blades turn about the up axis, seen from the side: each one, as long as its sprite is
// wide, reaches out from the hub as far as its angle shows it.
void Fan::LateUpdate() {
  engine::RotorMotor* rotor = hj.get();
  if (!rotor) return;
  engine::Transform& hub = rotor->transform();
  int count = hub.childCount();
  for (int i = 0; i < count; ++i) {
    engine::Transform& blade = *hub.GetChild(i);
    auto* sprite = blade.GetComponent<engine::SpriteRenderer>();
    if (!sprite) continue;
    float reach = std::cos((rotor->angle + 360.0f * i / count) * engine::kDeg2Rad);
    blade.SetLocalPosition({sprite->size.x * reach / 2, 0, 0});
    blade.SetLocalScale({std::fabs(reach), 1, 1});
  }
}

}  // namespace vendle
