/*
 * Builds a revolute joint from stored settings and passes later changes on to it. Setters store
 * first, so values set without a joint are picked up by CreateJoint. The public side is in
 * degrees, Box2D's in radians, and each crossing converts.
 */
#include "engine/physics/hinge_joint2d.h"

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
b2RevoluteJoint* Revolute(b2Joint* joint) {
  return static_cast<b2RevoluteJoint*>(joint);
}
}  // namespace

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body& a, b2Body& b) {
  if (connectionChanged()) {
    if (autoConfigureConnectedAnchor) {
      connectedAnchor = FromB2(a.GetLocalPoint(b.GetWorldPoint(ToB2(anchor))));
    }
    // This pose becomes angle zero: with a at 0.5 and b at 1.25 rad, b turning to 1.5 makes
    // jointAngle() return about 14.3 degrees.
    referenceAngle_ = b.GetAngle() - a.GetAngle();
  }
  b2RevoluteJointDef def;
  def.bodyA = &a;
  def.bodyB = &b;
  def.collideConnected = enableCollision;
  def.localAnchorA = ToB2(connectedAnchor);
  def.localAnchorB = ToB2(anchor);
  def.referenceAngle = referenceAngle_;
  def.enableLimit = useLimits_;
  // Box2D needs lower <= upper, so min 30 and max -10 become -10 to 30 degrees, about -0.17 to
  // 0.52 rad.
  def.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  return world.CreateJoint(&def);
}

void HingeJoint2D::SetUseLimits(bool use) {
  useLimits_ = use;
  ApplyLimits();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  limits_ = limits;
  ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
  if (!joint_) return;
  b2RevoluteJoint* joint = Revolute(joint_);
  joint->SetLimits(std::min(limits_.min, limits_.max) * kDeg2Rad,
                   std::max(limits_.min, limits_.max) * kDeg2Rad);
  joint->EnableLimit(useLimits_);
}

void HingeJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  if (joint_) Revolute(joint_)->EnableMotor(use);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  motor_ = motor;
  if (!joint_) return;
  // Speed and torque cap take effect only while the motor is enabled, which SetUseMotor controls
  // separately.
  Revolute(joint_)->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
  Revolute(joint_)->SetMaxMotorTorque(motor.maxMotorTorque);
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? Revolute(joint_)->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint2D::jointSpeed() const {
  return joint_ ? Revolute(joint_)->GetJointSpeed() * kRad2Deg : 0;
}

}  // namespace engine
