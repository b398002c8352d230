/*
 * Holds a figure up with two forces each fixed step: a torque that turns the body back towards its
 * set angle and an upward push while ground is in reach. Both are scaled by the same ease factor,
 * so a figure can gain its strength gradually after EaseIn. The step also reports grounded to the
 * player. The component switches itself off in a world without gravity and destroys itself once a
 * watched limb is gone.
 */
#include "game/player/keep_upright.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/layers.h"

namespace vendle {

namespace {

constexpr float kMaxPushFactor = 10;

// Ground the support may push off: no body, a static one, or a dynamic one on the dynamic
// ground layer. Kinematic bodies never count.
bool Standable(const engine::Collider2D& collider) {
  if (collider.isTrigger()) return false;
  const engine::GameObject& object = collider.gameObject();
  const auto* body = object.GetComponent<engine::Rigidbody2D>();
  if (!body) return true;
  switch (body->bodyType()) {
    case engine::RigidbodyType2D::Static:
      return true;
    case engine::RigidbodyType2D::Dynamic:
      return object.layer == Layers::kDynamicGround;
    case engine::RigidbodyType2D::Kinematic:
      return false;
  }
  return false;
}

}  // namespace

void KeepUpright::Start() {
  body = GetComponent<engine::Rigidbody2D>();
  player = GetComponentInParent<Player>();
  engine::Vec2 gravity = world().Get<engine::Physics2D>().gravity();
  // With nothing pulling the figure down, the upward push and the constant forces would carry it
  // away, so both are turned off.
  if (gravity.Length() < kNoGravity) {
    for (auto* constantForce : GetComponentsInChildren<engine::ConstantForce2D>(true)) {
      constantForce->SetEnabled(false);
    }
    SetEnabled(false);
  }
}

void KeepUpright::EaseIn(float seconds) {
  easeStart_ = world().time().time;
  easeSeconds_ = seconds;
}

float KeepUpright::easeFactor() const {
  // No ease time means full strength from the start.
  if (easeSeconds_ <= 0) return 1;
  // Two seconds of easing give 0.25 after half a second and stay at 1 once the time is up.
  float t = static_cast<float>(world().time().time - easeStart_) / easeSeconds_;
  return engine::math::Clamp01(t);
}

void KeepUpright::FixedUpdate() {
  engine::Rigidbody2D* rb = body.get();
  if (!rb || destroyRequested()) return;
  float ease = easeFactor();
  // The torque grows with the tilt and acts against it: at rotation 10 with angle 0 the factor is
  // -10. It vanishes where rotation equals -angle.
  rb->AddTorque((-rb->rotation() - angle) * torque * ease);

  float hitDistance = 0;
  bool grounded = GroundBelow(hitDistance);
  if (grounded) {
    // Closer ground pushes harder. With distance 1, a hit at 0.5 doubles the force and one at 0.05
    // would give 20, held to 10. A hit at zero takes the limit directly, which avoids dividing by
    // zero.
    float k = hitDistance > 0 ? engine::math::Clamp(distance / hitDistance, 0, kMaxPushFactor)
                              : kMaxPushFactor;
    rb->AddForce({0, force * k * ease});
  }
  if (Player* owner = player.get()) owner->grounded = grounded;

  // Comes last, so the step that finds the loss still applies its forces and updates grounded.
  if (ChildLimbLost()) world().Destroy(*this);
}

bool KeepUpright::GroundBelow(float& hitDistance) const {
  engine::Vec2 origin = transform().position().xy();
  // Takes all hits rather than the nearest, so a trigger or kinematic body in between does not
  // hide the ground beneath it.
  auto hits = world().Get<engine::Physics2D>().RaycastAll(origin, {0, -1}, distance, layerMask);
  for (const auto& hit : hits) {
    if (hit.collider && Standable(*hit.collider)) {
      hitDistance = hit.distance;
      return true;
    }
  }
  return false;
}

bool KeepUpright::ChildLimbLost() const {
  const StickmanLimb* watched = limb.get();
  // Losing the watched limb itself counts as a loss as well.
  if (!watched) return true;
  // Only the first three children matter, and a limb with no children has lost none.
  size_t count = std::min<size_t>(3, watched->childLimbs.size());
  for (size_t i = 0; i < count; ++i) {
    if (!watched->childLimbs[i]) return true;
  }
  return false;
}

}  // namespace vendle
