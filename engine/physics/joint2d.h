#pragma once

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics2d.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

/// Base of the joints. A joint lives on the object whose body it holds and connects it to
/// `connectedBody`, or to the world when none was given. A joint whose reaction force in a
/// step exceeds `breakForce` is removed after that step, OnJointBreak2D goes to the
/// components of its object and the component is destroyed.
class Joint2D : public Component {
 public:
  /// Newtons; infinity never breaks, 0 breaks after the next step whatever the load.
  float breakForce = INFINITY;
  /// Whether the two bodies still collide with each other (read when the joint is made).
  bool enableCollision = false;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  /// Re-makes the joint towards the new body (or the world for null).
  void SetConnectedBody(Rigidbody2D* body);
  Rigidbody2D* attachedRigidbody() const;

  /// Of the last step.
  Vec2 reactionForce() const;
  float reactionTorque() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Makes the Box2D joint between the connected body (or the world's anchor body) `a` and
  /// the own body `b`.
  virtual b2Joint* CreateJoint(b2World& world, b2Body& a, b2Body& b) = 0;
  /// True when the connection changed since the joint's settings were derived.
  bool connectionChanged() const { return connectionChanged_; }
  /// Makes the joint again with the current settings.
  void Recreate();

  b2Joint* joint_ = nullptr;

 private:
  friend struct Physics2D::Impl;

  Physics2D* physics_ = nullptr;
  Ref<Rigidbody2D> connected_;
  bool connectedSet_ = false;
  bool connectionChanged_ = true;
  bool broken_ = false;
  bool pending_ = false;
  size_t listIndex_ = 0;
};

}  // namespace engine
