/*
 * Welds two bodies in a recorded relative pose, measured only when connectionChanged() is true;
 * otherwise the stored anchor and angle are used again, whatever the bodies' current pose.
 */
#include "engine/physics/fixed_joint2d.h"

#include "engine/physics/physics_internal.h"

namespace engine {

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body& a, b2Body& b) {
  if (connectionChanged()) {
    connectedAnchor_ = FromB2(a.GetLocalPoint(b.GetWorldPoint(ToB2(anchor))));
    referenceAngle_ = b.GetAngle() - a.GetAngle();
  }
  b2WeldJointDef def;
  def.bodyA = &a;
  def.bodyB = &b;
  def.collideConnected = enableCollision;
  def.localAnchorA = ToB2(connectedAnchor_);
  def.localAnchorB = ToB2(anchor);
  def.referenceAngle = referenceAngle_;
  return world.CreateJoint(&def);
}

}  // namespace engine
