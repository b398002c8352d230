/*
 * Ties a joint component's life to its Box2D joint: enabling asks the physics world to make it,
 * disabling drops it, and a new connected body swaps it for a fresh one, while the reaction
 * getters read zero when there is no joint.
 */
#include "engine/physics/joint2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

void Joint2D::OnEnable() {
  physics_ = &world().Get<Physics2D>();
  physics_->impl().MakeJoint(*this);
}

void Joint2D::OnDisable() {
  if (physics_) physics_->impl().DropJoint(*this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  if (connectedSet_ && connected_.get() == body) return;
  connected_ = body;
  connectedSet_ = body != nullptr;
  // Set ahead of Recreate, so the new joint is made with the flag up.
  connectionChanged_ = true;
  Recreate();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  return GetComponent<Rigidbody2D>();
}

Vec2 Joint2D::reactionForce() const {
  if (!joint_ || !physics_) return {};
  return FromB2(joint_->GetReactionForce(physics_->impl().lastInvDt));
}

float Joint2D::reactionTorque() const {
  if (!joint_ || !physics_) return 0;
  return joint_->GetReactionTorque(physics_->impl().lastInvDt);
}

void Joint2D::Recreate() {
  if (!physics_ || !isActiveAndEnabled()) return;
  physics_->impl().DropJoint(*this);
  physics_->impl().MakeJoint(*this);
}

}  // namespace engine
