#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/interaction/interactable.h"

namespace engine {
class Collider2D;
class NetworkIdentity;
class Rigidbody2D;
}  // namespace engine

namespace vendle {

class TriggerList;

/// A throwing machine of real parts: an arm on a hinge with a basket at its long end and a
/// counterweight hanging from its short end. A use makes the counterweight heavy for two
/// seconds, so it drops and swings the arm; 1.5 seconds in, the server speeds up and weighs
/// down everything that lay in the basket, and the user's camera follows the first networked
/// load. Runs on the server; clients see the throw through the replicated arm and weight.
class Trebuchet final : public engine::NetworkBehaviour, public IInteractable {
 public:
  static constexpr float kThrowDensity = 100;
  static constexpr float kRestDensity = 0.1f;
  /// Each throw makes a load this many times denser.
  static constexpr float kLoadDensityFactor = 5;
  static constexpr float kBoostSeconds = 1.5f;
  static constexpr float kReloadSeconds = 2;
  /// How long the user's camera follows the load at most.
  static constexpr float kFollowSeconds = 7;

  /// The bodies in the basket.
  engine::Ref<TriggerList> triggerList;
  /// The counterweight's collider; its density drives the throw.
  engine::Ref<engine::Collider2D> weight;
  /// Server: not throwing.
  bool ready = true;
  /// Factor on the loads' velocity.
  float boost = 3;

  bool Usable() const override { return true; }
  /// Server: throws unless a throw is under way.
  void Interact(Player& player) override;
  /// The user's client: follows `netid` with the camera from 1.5 seconds on, if it still exists.
  void TargetFollow(engine::Ref<engine::NetworkIdentity> netid);

  static const engine::TargetCall<&Trebuchet::TargetFollow> targetFollow;

 private:
  void SetWeight(float density);
  engine::Sequence Boost(std::vector<engine::Ref<engine::Rigidbody2D>> loads);
  engine::Sequence Reload();
  engine::Sequence Follow(engine::Ref<engine::NetworkIdentity> load);
};

}  // namespace vendle
