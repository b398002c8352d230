#include "engine/net/network_rigidbody2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
// Seconds over which a follower works off the difference to the received pose.
constexpr float kCorrectionTime = 0.1f;
// A follower extrapolates over at most this many sync intervals, so a state that stays the
// last one (the authority went quiet) does not carry the body away.
constexpr float kExtrapolationIntervals = 2.0f;

bool Same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(Vec2 a, Vec2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}
}  // namespace

bool NetworkRigidbody2D::hasAuthority() const {
  NetworkIdentity* identity = netIdentity();
  if (!identity || identity->netId() == 0) return false;
  if (identity->isServer()) {
    return !clientAuthority || identity->isOwned() || !identity->connectionToClient();
  }
  return clientAuthority && identity->isOwned();
}

void NetworkRigidbody2D::Awake() {
  body_ = GetComponent<Rigidbody2D>();
  if (!body_) {
    world().log().Error("NetworkRigidbody2D on '" + gameObject().name + "' has no Rigidbody2D");
  }
}

// The spawn message carries the synchronised variables: they start as the current state.
void NetworkRigidbody2D::OnStartServer() {
  if (!body_) return;
  lastSent_ = Read();
  sentOnce_ = true;
  lastSendTime_ = world().time().unscaledTime;
  SetSynced(lastSent_);
  ClearSyncVarDirtyBits();
}

// Whichever side takes over weighs the body afresh; the new follower waits for states.
void NetworkRigidbody2D::OnAuthorityChanged() {
  weighedSleeping_ = false;
  world().Resume(*this);
}

void NetworkRigidbody2D::OnDisable() {
  SetFollowing(false);
}

// ---- authority ---------------------------------------------------------------------------

void NetworkRigidbody2D::LateUpdate() {
  Rigidbody2D* body = body_.get();
  if (!body || !hasAuthority()) return;
  double now = world().time().unscaledTime;
  if (sentOnce_ && now - lastSendTime_ < syncInterval) return;
  // A body that sleeps where it slept when last weighed holds that state, which was sent or
  // not worth sending.
  const uint32_t pose = body->transform().poseVersion();
  const bool sleeping = body->IsSleeping();
  if (sentOnce_ && sleeping && weighedSleeping_ && pose == weighedPose_) {
    // The server's own body has nothing to send nor to follow until it wakes.
    if (isServer()) body->SuspendWhileAsleep(*this);
    return;
  }
  weighedSleeping_ = sleeping;
  weighedPose_ = pose;
  State state = Read();
  if (sentOnce_ && !WorthSending(state)) return;
  Publish(state);
  lastSendTime_ = now;
}

NetworkRigidbody2D::State NetworkRigidbody2D::Read() const {
  return {body_->position(), body_->rotation(), body_->velocity(), body_->angularVelocity()};
}

bool NetworkRigidbody2D::WorthSending(const State& state) const {
  return Distance(state.position, lastSent_.position) > positionThreshold ||
         Distance(state.velocity, lastSent_.velocity) > positionThreshold ||
         std::fabs(state.rotation - lastSent_.rotation) > rotationThreshold ||
         std::fabs(state.angularVelocity - lastSent_.angularVelocity) > rotationThreshold;
}

void NetworkRigidbody2D::Publish(const State& state) {
  lastSent_ = state;
  sentOnce_ = true;
  if (isServer()) {
    SetSynced(state);
  } else {
    cmdSync(*this, state.position, state.rotation, state.velocity, state.angularVelocity);
  }
}

NetworkRigidbody2D::State NetworkRigidbody2D::Synced() const {
  return {position_, rotation_, velocity_, angularVelocity_};
}

void NetworkRigidbody2D::SetSynced(const State& state) {
  position_ = state.position;
  rotation_ = state.rotation;
  velocity_ = state.velocity;
  angularVelocity_ = state.angularVelocity;
}

void NetworkRigidbody2D::CmdSync(Vec2 position, float rotation, Vec2 velocity,
                                 float angularVelocity) {
  if (!clientAuthority) {
    if (refusals_.Allow(0, world().time().unscaledTime)) {
      world().log().Warning("CmdSync refused: '" + gameObject().name +
                            "' is simulated by the server");
    }
    return;
  }
  State state{position, rotation, velocity, angularVelocity};
  Receive(state);
  world().Resume(*this);
  SetSynced(state);  // on to the other clients
}

// ---- following ---------------------------------------------------------------------------

// The state within kStateLimits: the command and the variables that brought it kept to them.
void NetworkRigidbody2D::Receive(const State& state) {
  received_ = state;
  haveReceived_ = true;
  stampPending_ = true;
}

// A client learns of a new state when the synchronised variables change.
void NetworkRigidbody2D::PollSynced() {
  State synced = Synced();
  if (haveSynced_ && Same(synced.position, lastSynced_.position) &&
      Same(synced.rotation, lastSynced_.rotation) && Same(synced.velocity, lastSynced_.velocity) &&
      Same(synced.angularVelocity, lastSynced_.angularVelocity)) {
    return;
  }
  lastSynced_ = synced;
  haveSynced_ = true;
  Receive(synced);
}

void NetworkRigidbody2D::FixedUpdate() {
  if (!body_) return;
  if (netId() == 0 || hasAuthority()) {
    SetFollowing(false);
    return;
  }
  if (!isServer()) PollSynced();
  SetFollowing(true);
  if (haveReceived_) Follow();
}

// Heads for the received pose extrapolated to the end of this step; the error the body had
// at the start of the step shrinks by the correction rate instead of in one jump.
void NetworkRigidbody2D::Follow() {
  const Time& clock = world().time();
  if (stampPending_) {
    receivedAt_ = clock.fixedTime;
    stampPending_ = false;
  }
  float dt = clock.fixedDeltaTime;
  float limit = kExtrapolationIntervals * std::max(syncInterval, dt);
  float since = std::min(static_cast<float>(clock.fixedTime - receivedAt_), limit);
  float until = std::min(since + dt, limit);
  const State& r = received_;
  Vec2 from = r.position + r.velocity * since;
  Vec2 to = r.position + r.velocity * until;
  float fromRotation = r.rotation + r.angularVelocity * since;
  float toRotation = r.rotation + r.angularVelocity * until;

  if (Distance(body_->position(), from) > teleportDistance) {
    body_->SetPosition(from);
    body_->SetRotation(fromRotation);
  }
  float keep = std::exp(-dt / kCorrectionTime);
  Vec2 error = body_->position() - from;
  float current = body_->rotation();
  float rotationError = math::DeltaAngle(fromRotation, current);
  body_->SetVelocity(r.velocity);
  body_->SetAngularVelocity(r.angularVelocity);
  body_->MovePosition(to + error * keep);
  body_->MoveRotation(current + (toRotation - fromRotation) - rotationError * (1 - keep));
}

void NetworkRigidbody2D::SetFollowing(bool following) {
  if (!body_ || following == madeKinematic_) return;
  if (following) {
    if (followDynamic || body_->bodyType() != RigidbodyType2D::Dynamic) return;
    body_->SetBodyType(RigidbodyType2D::Kinematic);
    madeKinematic_ = true;
    return;
  }
  body_->SetBodyType(RigidbodyType2D::Dynamic);
  madeKinematic_ = false;
  if (haveReceived_) {
    body_->SetVelocity(received_.velocity);
    body_->SetAngularVelocity(received_.angularVelocity);
  }
}

}  // namespace engine
