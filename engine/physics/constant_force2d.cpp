/*
 * Looks up the body on enabling, and again in a fixed step while it has none, then adds whichever
 * of the two forces and the torque are nonzero.
 */
#include "engine/physics/constant_force2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void ConstantForce2D::OnEnable() {
  body_ = GetComponent<Rigidbody2D>();
}

void ConstantForce2D::FixedUpdate() {
  if (!body_) body_ = GetComponent<Rigidbody2D>();  // the body may have come later
  Rigidbody2D* body = body_.get();
  if (!body) return;
  if (force != Vec2{}) body->AddForce(force);
  if (relativeForce != Vec2{}) body->AddRelativeForce(relativeForce);
  if (torque != 0) body->AddTorque(torque);
}

}  // namespace engine
