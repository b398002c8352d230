#include "game/mechanisms/level_spinner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;  // a tiny negative rounds up to 360
}

void LevelSpinner::Start() {
  gameObject().AddComponent<engine::HingeJoint2D>();
  body_ = GetComponent<engine::Rigidbody2D>();
}

void LevelSpinner::FixedUpdate() {
  value = WrapDegrees(transform().localRotation());
  // A sleeping wheel keeps its turn until it wakes or is turned.
  if (engine::Rigidbody2D* body = body_.get()) body->SuspendWhileAsleep(*this);
}

}  // namespace vendle
