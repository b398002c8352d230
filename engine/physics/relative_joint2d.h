#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Keeps the own body at a linear and angular offset from the connected body (or the world),
/// within a force and torque limit (Box2D's motor joint).
class RelativeJoint2D : public Joint2D {
 public:
  /// When set, the offsets are taken from the bodies' poses each time the joint is made.
  bool autoConfigureOffset = true;

  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float maxTorque() const { return maxTorque_; }
  void SetMaxTorque(float torque);
  float correctionScale() const { return correctionScale_; }
  void SetCorrectionScale(float scale);
  /// Position of the own body in the connected body's space.
  Vec2 linearOffset() const { return linearOffset_; }
  void SetLinearOffset(Vec2 offset);
  /// Degrees.
  float angularOffset() const { return angularOffset_; }
  void SetAngularOffset(float degrees);

 protected:
  b2Joint* CreateJoint(b2World& world, b2Body& a, b2Body& b) override;

 private:
  float maxForce_ = 10000;
  float maxTorque_ = 10000;
  float correctionScale_ = 0.3f;
  Vec2 linearOffset_;
  float angularOffset_ = 0;
};

}  // namespace engine
