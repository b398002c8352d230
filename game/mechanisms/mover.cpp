#include "game/mechanisms/mover.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/shared_clock.h"

namespace vendle {

namespace {

// A drift is part of the level's motion: it stands still with the physics (the editor's
// stopped level).
bool LevelMoves(engine::World& world) {
  return world.Get<engine::Physics2D>().autoSimulation;
}

// A turn larger than this in one step (a client's clock coming into step) is a jump, not a
// sweep through whoever stands there.
constexpr float kLargestSweep = 30;

// `degrees` folded into [0, 360), reduced in double first so a long uptime keeps precision.
float Revolution(double degrees) {
  return engine::math::Wrap360(static_cast<float>(std::fmod(degrees, 360.0)));
}

}  // namespace

engine::Vec3 Mover::PositionAt(double seconds) const {
  engine::Vec3 velocity = Velocity();
  return {static_cast<float>(origin_.x + velocity.x * seconds),
          static_cast<float>(origin_.y + velocity.y * seconds),
          static_cast<float>(origin_.z + velocity.z * seconds)};
}

engine::Vec3 Mover::Velocity() const {
  engine::Vec2 along = transform().TransformDirection(direction.xy());
  return {along.x, along.y, direction.z};
}

void Mover::Start() {
  origin_ = transform().position();
}

void Mover::FixedUpdate() {
  double now = SharedClock::Now(world());
  if (!LevelMoves(world())) {
    origin_ = transform().position() - Velocity() * static_cast<float>(now);
    return;
  }
  transform().SetPosition(PositionAt(now + world().time().fixedDeltaTime));
}

float Spinner::RotationAt(double seconds) const {
  return Revolution(base_ + (static_cast<double>(speed) + offset) * seconds);
}

void Spinner::Start() {
  base_ = transform().rotation();
  body_ = GetComponent<engine::Rigidbody2D>();
}

void Spinner::FixedUpdate() {
  double now = SharedClock::Now(world());
  double rate = static_cast<double>(speed) + offset;
  if (!LevelMoves(world())) {
    base_ = transform().rotation() - rate * now;
    return;
  }
  // Where it stands at the end of this step.
  float target = RotationAt(now + world().time().fixedDeltaTime);
  engine::Rigidbody2D* body = body_.get();
  bool turnsBody =
      body && body->isActiveAndEnabled() && body->bodyType() == engine::RigidbodyType2D::Kinematic;
  float turn = engine::math::DeltaAngle(transform().rotation(), target);
  if (turnsBody && std::fabs(turn) <= kLargestSweep) {
    body->MoveRotation(body->rotation() + turn);
  } else {
    transform().SetRotation(target);  // a clock that came into step is not swept after
  }
}

}  // namespace vendle
