#include "game/mechanisms/glide.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void GlideTo(engine::Transform& transform, engine::Vec3 position) {
  auto* body = transform.GetComponent<engine::Rigidbody2D>();
  if (body && body->isActiveAndEnabled() && body->bodyType() != engine::RigidbodyType2D::Static) {
    body->MovePosition(position.xy());
  } else {
    transform.SetPosition(position);
  }
}

}  // namespace vendle
