#pragma once

#include <cstdint>
#include <tuple>

#include "engine/core/log_rate_limit.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"

namespace engine {

class Rigidbody2D;

/// Replicates the Rigidbody2D on its object from the side with authority: the server, or the
/// owner's client when `clientAuthority` is set (the server takes over while nobody owns the
/// object, so NetworkServer::SetAuthority hands the body to a client and takes it back; each
/// side carries on from the body as it is, with no jump). The authority publishes position, rotation and velocities at most every
/// `syncInterval`, and only when one of them moved past its threshold; the server relays a
/// client's state to the other clients through the synchronised variables.
///
/// The other side follows: it moves the body towards the received pose extrapolated by the
/// received velocities, works off the remaining error smoothly and snaps when it exceeds
/// `teleportDistance`. A dynamic body is made kinematic while it follows, so that its own
/// simulation does not fight the received state; it turns dynamic again on gaining authority.
/// With `followDynamic` it stays dynamic and is steered by moves instead.
class NetworkRigidbody2D : public NetworkBehaviour {
 public:
  /// The owner's client, not the server, is the authority.
  bool clientAuthority = false;
  /// Seconds between states; 0 sends in every network send phase.
  float syncInterval = 0.1f;
  /// Change in metres (position) and metres per second (velocity) that is worth sending.
  float positionThreshold = 0.001f;
  /// Change in degrees (rotation) and degrees per second (angular velocity) worth sending.
  float rotationThreshold = 0.05f;
  /// A follower further than this from the received pose jumps to it.
  float teleportDistance = 2.0f;
  /// The follower keeps its dynamic body: for heavy, weightless parts that figures stand on,
  /// since a kinematic body gives their upright support no footing.
  bool followDynamic = false;

  /// Whether this peer simulates the body and publishes its state.
  bool hasAuthority() const;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnStartServer() override;
  void OnAuthorityChanged() override;

  /// What a state may hold, sent by an owner or relayed to a follower: a position within the
  /// world bound, any finite rotation (degrees), velocities beyond any body's (Box2D moves one
  /// at most 2 m and a quarter turn a step) in metres and degrees per second.
  static constexpr std::tuple<Limit<Vec2>, Limit<float>, Limit<Vec2>, Limit<float>> kStateLimits{
      kWorldCoordinate, kFinite, kBodySpeed, Limit<float>{-100000, 100000}};

  /// The owner's state, applied on the server.
  void CmdSync(Vec2 position, float rotation, Vec2 velocity, float angularVelocity);
  static inline const Command<&NetworkRigidbody2D::CmdSync> cmdSync{"NetworkRigidbody2D", "CmdSync",
                                                                    kStateLimits};

 private:
  struct State {
    Vec2 position;
    float rotation = 0;
    Vec2 velocity;
    float angularVelocity = 0;
  };

  State Read() const;
  State Synced() const;
  void SetSynced(const State& state);
  void Publish(const State& state);
  bool WorthSending(const State& state) const;
  void Receive(const State& state);
  void PollSynced();
  void Follow();
  void SetFollowing(bool following);

  SyncVar<Vec2> position_{this, {}, std::get<0>(kStateLimits)};
  SyncVar<float> rotation_{this, 0, std::get<1>(kStateLimits)};
  SyncVar<Vec2> velocity_{this, {}, std::get<2>(kStateLimits)};
  SyncVar<float> angularVelocity_{this, 0, std::get<3>(kStateLimits)};

  Ref<Rigidbody2D> body_;
  LogRateLimit refusals_;
  // Authority side.
  State lastSent_;
  bool sentOnce_ = false;
  double lastSendTime_ = 0;
  // The body at the last weighing of its state.
  bool weighedSleeping_ = false;
  uint32_t weighedPose_ = 0;
  // Following side.
  State received_;
  bool haveReceived_ = false;
  bool stampPending_ = false;
  double receivedAt_ = 0;
  State lastSynced_;
  bool haveSynced_ = false;
  bool madeKinematic_ = false;
};

}  // namespace engine
