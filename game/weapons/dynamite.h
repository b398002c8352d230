#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/interaction/interactable.h"

namespace engine {
struct Prefab;
class ParticleSystem;
}  // namespace engine

namespace vendle {

/// A stick of explosive. Using it lights the fuse; when the fuse has burnt down the server
/// makes it explode on every peer. Rockets, landmines and nearby explosions set it off at once.
class Dynamite final : public engine::NetworkBehaviour, public IInteractable {
 public:
  /// The burning fuse.
  engine::Ref<engine::ParticleSystem> fire;
  /// Carries an Explosion.
  const engine::Prefab* explosionPrefab = nullptr;
  /// The visible fuse; its vertical scale shows what is left.
  engine::Ref<engine::Transform> wick;
  float timeToExplode = 10;
  SyncVar<bool> ignited{this};
  /// Seconds the fuse has burnt on this peer.
  float timePassed = 0;
  /// This peer's copy has exploded.
  bool detonated = false;

  bool Usable() const override { return true; }
  /// Lights the fuse once.
  void Interact(Player& player) override;
  /// Server only: explodes here and on every client, lit or not.
  void Detonate();
  /// Explodes this copy where the server's exploded: a flying stick's copy trails it a little.
  void RpcExplode(engine::Vec3 position);
  /// This copy's explosion; a copy explodes once.
  void Explode();

  static const engine::ClientCall<&Dynamite::RpcExplode> rpcExplode;

  /// The enabled dynamite of the current World (explosions look for it among what they hit).
  static const std::vector<engine::Ref<Dynamite>>& Enabled(engine::World& world);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Takes off the forearm that holds the stick when this peer's own figure holds it.
  void HurtHolder();
  /// When (in timePassed) the burning fuse is heard again.
  float nextFuseSound_ = 0;
};

}  // namespace vendle
