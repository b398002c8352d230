/*
 * Carries a projectile's launch from the server, where Launch pushes the body, to the clients,
 * whose copies take over the resulting velocity.
 */
#include "game/weapons/launch_velocity.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void LaunchVelocity::OnStartClient() {
  if (isServer()) return;  // the server's copy is already on its way
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(velocity);
}

void Launch(engine::GameObject& projectile, engine::Vec2 impulse) {
  auto* body = projectile.GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  body->AddForce(impulse, engine::ForceMode2D::Impulse);
  // Read back after the impulse, so the body's mass is already accounted for.
  if (auto* launch = projectile.GetComponent<LaunchVelocity>()) launch->velocity = body->velocity();
}

}  // namespace vendle
