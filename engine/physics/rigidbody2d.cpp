/*
 * Keeps a body's settings in fields and mirrors them onto a Box2D body while the component is
 * enabled. OnEnable has the physics world build the body from the fields, and OnDisable has it
 * removed. Setters write the field and then the live body, so a change made while disabled takes
 * effect at the next enable. Getters for pose and velocity prefer the live body, as the fields
 * don't follow the simulation. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

void Rigidbody2D::OnEnable() {
  physics_ = &world().Get<Physics2D>();
  physics_->impl().AddBody(*this);
}

// physics_ is null if the component was never enabled. It stays set after disabling, so a set
// physics_ doesn't imply a live body.
void Rigidbody2D::OnDisable() {
  if (physics_) physics_->impl().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == type_) return;
  if (physics_) {
    physics_->impl().SetBodyType(*this, type);
  } else {
    type_ = type;
  }
}

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

// Moves the transform and the body together, keeping the transform's z.
void Rigidbody2D::SetPosition(Vec2 position) {
  Transform& own = transform();
  own.SetPosition({position.x, position.y, own.position().z});
  if (!body_) return;
  body_->SetTransform(ToB2(position), body_->GetAngle());
  body_->SetAwake(true);
  // Taken after the transform changed, so this write doesn't look like an outside move that still
  // has to be carried over to the body.
  seenPose_ = own.poseVersion();
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& own = transform();
  own.SetRotation(degrees);
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
  body_->SetAwake(true);
  // Marks the new pose as matched, as in SetPosition.
  seenPose_ = own.poseVersion();
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Without a live body there are no fixtures to weigh, so the mass reads 0.
float Rigidbody2D::mass() const {
  return body_ ? body_->GetMass() : 0;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : position();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Gravity isn't applied to a sleeping body, so without this the new scale would have no effect
    // until something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) body_->SetFixedRotation(freeze);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  if (body_) body_->SetSleepingAllowed(allowed);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// Without a live body both this and IsSleeping are false, so one is not the negation of the other.
bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}

bool Rigidbody2D::IsSleeping() const {
  return body_ && !body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Forces are not stored: without a live body the call is dropped. The true argument wakes a
// sleeping body, which would otherwise ignore the force.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyForceToCenter(ToB2(force), true);
  } else {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
  // Turns the force by the body's angle: at 90 degrees, (1, 0) pushes along (0, 1).
  if (body_) AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

// The position is in world space. Off the centre of mass, the force also turns the body.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyForce(ToB2(force), ToB2(position), true);
  } else {
    body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
  }
}

// Just stores the target, and a later call replaces it. ApplyMove turns it into motion and clears
// it.
void Rigidbody2D::MovePosition(Vec2 position) {
  movePosition_ = position;
}
void Rigidbody2D::MoveRotation(float degrees) {
  moveRotation_ = degrees;
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  if (!body_) return;
  for (b2Fixture* fixture = body_->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    // ApplyMaterial still prefers a collider's own material, so those colliders keep theirs.
    physics_->impl().ApplyMaterial(*fixture, *ColliderOf(fixture));
  }
}

}  // namespace engine
