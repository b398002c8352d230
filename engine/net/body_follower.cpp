#include "engine/net/body_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
// Seconds over which a follower works off the difference to the received pose.
constexpr float kCorrectionTime = 0.1f;
// A follower extrapolates over at most this many sync intervals, so a state that stays the
// last one (the authority went quiet) does not carry the body away.
constexpr float kExtrapolationIntervals = 2.0f;
}  // namespace

bool Moved(const BodyState& now, const BodyState& before, float distance, float degrees) {
  return Distance(now.position, before.position) > distance ||
         Distance(now.velocity, before.velocity) > distance ||
         std::fabs(now.rotation - before.rotation) > degrees ||
         std::fabs(now.angularVelocity - before.angularVelocity) > degrees;
}

void BodyFollower::Receive(const BodyState& state) {
  received_ = state;
  haveReceived_ = true;
  stampPending_ = true;
}

// Heads for the received pose extrapolated to the end of this step; the error the body had
// at the start of the step shrinks by the correction rate instead of in one jump.
void BodyFollower::Step(Rigidbody2D& body, const Time& clock, float syncInterval,
                        float teleportDistance) {
  if (!haveReceived_) return;
  if (stampPending_) {
    receivedAt_ = clock.fixedTime;
    stampPending_ = false;
  }
  float dt = clock.fixedDeltaTime;
  float limit = kExtrapolationIntervals * std::max(syncInterval, dt);
  float since = std::min(static_cast<float>(clock.fixedTime - receivedAt_), limit);
  float until = std::min(since + dt, limit);
  const BodyState& r = received_;
  Vec2 from = r.position + r.velocity * since;
  Vec2 to = r.position + r.velocity * until;
  float fromRotation = r.rotation + r.angularVelocity * since;
  float toRotation = r.rotation + r.angularVelocity * until;

  if (Distance(body.position(), from) > teleportDistance) {
    body.SetPosition(from);
    body.SetRotation(fromRotation);
  }
  float keep = std::exp(-dt / kCorrectionTime);
  Vec2 error = body.position() - from;
  float current = body.rotation();
  float rotationError = math::DeltaAngle(fromRotation, current);
  body.SetVelocity(r.velocity);
  body.SetAngularVelocity(r.angularVelocity);
  body.MovePosition(to + error * keep);
  body.MoveRotation(current + (toRotation - fromRotation) - rotationError * (1 - keep));
}

void BodyFollower::SetFollowing(Rigidbody2D& body, bool following, bool keepDynamic) {
  if (following == madeKinematic_) return;
  if (following) {
    if (keepDynamic || body.bodyType() != RigidbodyType2D::Dynamic) return;
    body.SetBodyType(RigidbodyType2D::Kinematic);
    madeKinematic_ = true;
    return;
  }
  body.SetBodyType(RigidbodyType2D::Dynamic);
  madeKinematic_ = false;
  if (haveReceived_) {
    body.SetVelocity(received_.velocity);
    body.SetAngularVelocity(received_.angularVelocity);
  }
}

}  // namespace engine
