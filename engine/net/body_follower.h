#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody2D;
struct Time;

/// A body's replicated state: position, rotation (degrees), velocity and angular velocity.
struct BodyState {
  Vec2 position;
  float rotation = 0;
  Vec2 velocity;
  float angularVelocity = 0;
};

/// Whether `now` differs from `before` by more than `distance` in position or velocity (metres,
/// metres per second) or by more than `degrees` in rotation or angular velocity.
bool Moved(const BodyState& now, const BodyState& before, float distance, float degrees);

/// Moves a body that another peer simulates after the states it sends: towards the received
/// pose extrapolated by the received velocities, working off the remaining error smoothly,
/// snapping beyond `teleportDistance`. A dynamic body is made kinematic while it follows, so
/// that its own simulation does not fight the received state, unless told to stay dynamic.
class BodyFollower {
 public:
  /// A new state; it counts from the next Step.
  void Receive(const BodyState& state);
  bool haveReceived() const { return haveReceived_; }
  /// One physics step towards the latest state. `syncInterval` is the sender's seconds
  /// between states: the follower extrapolates over at most two of them.
  void Step(Rigidbody2D& body, const Time& clock, float syncInterval, float teleportDistance);
  /// Makes a dynamic body kinematic while following (unless `keepDynamic`), and dynamic
  /// again, with the latest received velocities, when it stops.
  void SetFollowing(Rigidbody2D& body, bool following, bool keepDynamic = false);

 private:
  BodyState received_;
  bool haveReceived_ = false;
  bool stampPending_ = false;
  double receivedAt_ = 0;
  bool madeKinematic_ = false;
};

}  // namespace engine
