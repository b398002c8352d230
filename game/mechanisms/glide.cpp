/*
 * Chooses between the physics body and the transform as the way to move an object.
 */
#include "game/mechanisms/glide.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void GlideTo(engine::Transform& transform, engine::Rigidbody2D* body, engine::Vec3 position) {
  if (body && body->isActiveAndEnabled() && body->bodyType() != engine::RigidbodyType2D::Static) {
    // A body at the target but still moving goes on, as its velocity would carry it off.
    if (body->position() == position.xy() && body->velocity() == engine::Vec2{}) return;
    body->MovePosition(position.xy());
  } else {
    transform.SetPosition(position);
  }
}

}  // namespace vendle
