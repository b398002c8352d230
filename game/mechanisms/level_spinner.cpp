#include "game/mechanisms/level_spinner.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void LevelSpinner::Start() {
  gameObject().AddComponent<engine::HingeJoint2D>();
  body_ = GetComponent<engine::Rigidbody2D>();
}

void LevelSpinner::FixedUpdate() {
  value = engine::math::Wrap360(transform().localRotation());
  // A sleeping wheel keeps its turn until it wakes or is turned.
  if (engine::Rigidbody2D* body = body_.get()) body->SuspendWhileAsleep(*this);
}

}  // namespace vendle
