#include "game/weapons/launch_velocity.h"

#include "engine/physics/rigidbody2d.h"

namespace vendle {

void LaunchVelocity::OnStartClient() {
  if (isServer()) return;  // the server's copy is already on its way
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(velocity);
}

}  // namespace vendle
