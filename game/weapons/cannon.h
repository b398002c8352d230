#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/interaction/interactable.h"

namespace engine {
struct Prefab;
class NetworkIdentity;
class ParticleSystem;
}  // namespace engine

namespace vendle {

/// A cannon with a few charges. A use lights the fuse; 3 seconds later every peer sees the
/// blast and the server fires one networked ball out of the muzzle, kicks the cannon back and
/// spawns the ball on every client. The camera of the player who lit the fuse follows it.
class Cannon final : public engine::NetworkBehaviour, public IInteractable {
 public:
  static constexpr float kFuseSeconds = 3;
  /// The recoil's share of the ball's impulse.
  static constexpr float kRecoil = 0.2f;

  /// Impulse on the ball's body.
  float force = 0;
  /// The burning fuse.
  engine::Ref<engine::ParticleSystem> fire;
  /// The muzzle blast.
  engine::Ref<engine::ParticleSystem> explode;
  /// Carries a body, a LaunchVelocity and a NetIdentityFollowCamera.
  const engine::Prefab* cannonball = nullptr;
  /// The ball starts here and flies along its right axis.
  engine::Ref<engine::Transform> cannonballPoint;
  /// After its shot the cannon stops colliding and falls out of the level.
  bool fallAfterUse = false;
  SyncVar<int32_t> charges{this, 1};
  SyncVar<bool> ignited{this};
  /// The networked object of the player who lit the fuse, until the shot.
  SyncVar<engine::Ref<engine::NetworkIdentity>> ignitedBy{this};

  bool Usable() const override { return true; }
  /// Server: lights the fuse when it is not burning and a charge is left.
  void Interact(Player& player) override;
  void RpcIgnite();
  void RpcBoom();
  /// The shot as one peer sees it; the server's copy also fires the ball.
  void Boom();

  static const engine::ClientCall<&Cannon::RpcIgnite> rpcIgnite;
  static const engine::ClientCall<&Cannon::RpcBoom> rpcBoom;

 private:
  void FireBall();
  void DropOut();
};

}  // namespace vendle
