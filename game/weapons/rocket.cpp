/*
 * Pushes the rocket at every physics step and, on the server, turns a contact into the dynamite's
 * Detonate, which also reaches the clients.
 */
#include "game/weapons/rocket.h"

#include "engine/physics/rigidbody2d.h"
#include "game/weapons/dynamite.h"

namespace vendle {

void Rocket::FixedUpdate() {
  if (rigidbody) rigidbody->AddForce({force, 0});
}

void Rocket::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  if (isServer() && dynamite) dynamite->Detonate();
}

}  // namespace vendle
