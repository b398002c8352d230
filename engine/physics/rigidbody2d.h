#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_material2d.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
/// Continuous detection sweeps a fast body between steps so it cannot pass through thin shapes.
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// A rigid body on its object. Colliders on the object and on descendants without a body of
/// their own make up its shape. The body's pose is written to the transform after every step;
/// moving the transform (or a parent) teleports the body before the next step.
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return type_; }
  /// May change at any time (a static body turned dynamic starts to fall).
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

  Vec2 position() const;
  /// Rotation in degrees, accumulated: a body that spun a full turn reads 360 more.
  float rotation() const;
  /// Teleports the body (and its transform).
  void SetPosition(Vec2 position);
  void SetRotation(float degrees);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// The mass that the colliders' densities give (1 for a dynamic body without any).
  float mass() const;
  Vec2 worldCenterOfMass() const;
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Linear and angular damping.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  bool IsAwake() const;
  /// Simulated but asleep: it keeps its pose and has no velocity until something wakes it or
  /// moves its transform.
  bool IsSleeping() const;
  void WakeUp();

  /// A continuous force acts during the next step; an impulse changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// A force along the body's own axes.
  void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// The body travels to the pose during the next step, pushing what it meets and dragging
  /// its joints along instead of breaking them.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  /// Friction and bounciness for every collider of the body that has no material of its own;
  /// null for the default material.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Physics2D::Impl;

  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  Transform* cachedTransform_ = nullptr;
  uint32_t seenPose_ = 0;  // the transform's pose count the body last matched
  size_t depth_ = 0;
  float z_ = 0;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool sleepingAllowed_ = true;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  Vec2 velocity_;
  float angularVelocity_ = 0;
  std::optional<Vec2> movePosition_;
  std::optional<float> moveRotation_;
  bool moveRestoresVelocity_ = false;
  Vec2 velocityBeforeMove_;
  float angularVelocityBeforeMove_ = 0;
  std::shared_ptr<PhysicsMaterial2D> material_;
};

}  // namespace engine
