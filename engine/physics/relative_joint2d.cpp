/*
 * Builds a Box2D motor joint from stored settings and keeps the two in step. The setters write the
 * field first and pass the value on if a joint exists, so settings made earlier, or between two
 * joints, reach the next one through CreateJoint. Angles are degrees in the fields and radians in
 * Box2D.
 */
#include "engine/physics/relative_joint2d.h"

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// The cast holds because CreateJoint below makes nothing but motor joints.
b2MotorJoint* Motor(b2Joint* joint) {
  return static_cast<b2MotorJoint*>(joint);
}
}  // namespace

b2Joint* RelativeJoint2D::CreateJoint(b2World& world, b2Body& a, b2Body& b) {
  b2MotorJointDef def;
  def.Initialize(&a, &b);  // offsets from the current poses
  // Initialize has measured B from A: with A unrotated at (1, 0) and B at (3, 0), the offset is
  // (2, 0). It is either stored, replacing earlier values, or overridden by the stored one.
  if (autoConfigureOffset) {
    linearOffset_ = FromB2(def.linearOffset);
    angularOffset_ = def.angularOffset * kRad2Deg;
  } else {
    def.linearOffset = ToB2(linearOffset_);
    def.angularOffset = angularOffset_ * kDeg2Rad;
  }
  def.collideConnected = enableCollision;
  def.maxForce = maxForce_;
  def.maxTorque = maxTorque_;
  def.correctionFactor = correctionScale_;
  return world.CreateJoint(&def);
}

void RelativeJoint2D::SetMaxForce(float force) {
  maxForce_ = force;
  if (joint_) Motor(joint_)->SetMaxForce(force);
}

void RelativeJoint2D::SetMaxTorque(float torque) {
  maxTorque_ = torque;
  if (joint_) Motor(joint_)->SetMaxTorque(torque);
}

void RelativeJoint2D::SetCorrectionScale(float scale) {
  correctionScale_ = scale;
  if (joint_) Motor(joint_)->SetCorrectionFactor(scale);
}

void RelativeJoint2D::SetLinearOffset(Vec2 offset) {
  linearOffset_ = offset;
  if (joint_) Motor(joint_)->SetLinearOffset(ToB2(offset));
}

void RelativeJoint2D::SetAngularOffset(float degrees) {
  angularOffset_ = degrees;
  if (joint_) Motor(joint_)->SetAngularOffset(degrees * kDeg2Rad);
}

}  // namespace engine
