#include "game/player/stickman_limb.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/limb_loss.h"

namespace vendle {

namespace {
// Where an ease-in starts: slow enough that a limp figure rises instead of jumping up.
constexpr float kEaseFloor = 0.03f;
}  // namespace

void StickmanLimb::Start() {
  rb = GetComponent<engine::Rigidbody2D>();
  player = GetComponentInParent<Player>();
}

void StickmanLimb::EaseIn(float seconds) {
  easeStart_ = world().time().time;
  easeSeconds_ = seconds;
}

float StickmanLimb::TargetAngle() const {
  return engine::math::Wrap360(target->rotation());
}

float StickmanLimb::easeFactor() const {
  if (easeSeconds_ <= 0) return 1;
  float t = static_cast<float>(world().time().time - easeStart_) / easeSeconds_;
  return t >= 1 ? 1 : engine::math::Lerp(kEaseFloor, 1, t);
}

float StickmanLimb::PoseTurn() const {
  float fraction = engine::math::Clamp01(lerp) * easeFactor();
  float current = rb->rotation();
  const StickmanLimb* parent = poseParent.get();
  if (!parent || !parent->rb || !parent->isActiveAndEnabled()) {
    return fraction * engine::math::DeltaAngle(current, targetRotation);
  }
  float relative = current - parent->rb->rotation();
  float targetRelative = targetRotation - parent->targetRotation;
  return parent->PoseTurn() + fraction * engine::math::DeltaAngle(relative, targetRelative);
}

// A kinematic part follows another peer's states (a bot's on a client): it is not posed here.
void StickmanLimb::FixedUpdate() {
  engine::Rigidbody2D* body = rb.get();
  if (!body || body->bodyType() == engine::RigidbodyType2D::Kinematic) return;
  body->MoveRotation(body->rotation() + PoseTurn());
}

void StickmanLimb::OnJointBreak2D(engine::Joint2D& joint) {
  HandleLimbJointBreak(*this, joint);
}

}  // namespace vendle
