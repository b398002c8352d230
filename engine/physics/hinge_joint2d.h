#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Degrees, measured from the relative angle of the two bodies when the joint was made.
struct JointAngleLimits2D {
  float min = 0;
  float max = 0;
};

struct JointMotor2D {
  /// Degrees per second, counter-clockwise positive.
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
};

/// A revolute joint at `anchor` (own body space). Without a connected body the object is
/// pinned to the world there. The angle is the own body's turn relative to the connected
/// body, counter-clockwise positive.
class HingeJoint2D : public Joint2D {
 public:
  Vec2 anchor;
  /// In the connected body's space (world space without one); derived when the joint is made
  /// while `autoConfigureConnectedAnchor` is set.
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return limits_; }
  /// A lower limit above the upper one is taken as the range between them.
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body& a, b2Body& b) override;

 private:
  void ApplyLimits();

  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
  float referenceAngle_ = 0;  // radians
};

}  // namespace engine
