#include "engine/net/network_rigidbody2d.h"

#include <bit>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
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
  return Moved(state, lastSent_, positionThreshold, rotationThreshold);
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
  follower_.Receive(state);
  world().Resume(*this);
  SetSynced(state);  // on to the other clients
}

// ---- following ---------------------------------------------------------------------------

// A client learns of a new state when the synchronised variables change; the state kept
// within kStateLimits, as the variables that brought it did.
void NetworkRigidbody2D::PollSynced() {
  State synced = Synced();
  if (haveSynced_ && Same(synced.position, lastSynced_.position) &&
      Same(synced.rotation, lastSynced_.rotation) && Same(synced.velocity, lastSynced_.velocity) &&
      Same(synced.angularVelocity, lastSynced_.angularVelocity)) {
    return;
  }
  lastSynced_ = synced;
  haveSynced_ = true;
  follower_.Receive(synced);
}

void NetworkRigidbody2D::FixedUpdate() {
  if (!body_) return;
  if (netId() == 0 || hasAuthority()) {
    SetFollowing(false);
    return;
  }
  if (!isServer()) PollSynced();
  SetFollowing(true);
  follower_.Step(*body_, world().time(), syncInterval, teleportDistance);
}

void NetworkRigidbody2D::SetFollowing(bool following) {
  if (body_) follower_.SetFollowing(*body_, following, followDynamic);
}

}  // namespace engine
