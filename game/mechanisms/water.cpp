#include "game/mechanisms/water.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void Water::OnTriggerStay2D(engine::Collider2D& other) {
  // A collider on a child without a body of its own gets no push.
  if (auto* body = other.GetComponent<engine::Rigidbody2D>()) body->AddForce({0, force});
}

}  // namespace vendle
