#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/remote_call.h"
#include "game/mechanisms/signals.h"

namespace engine {
struct Prefab;
class ParticleSystem;
}  // namespace engine

namespace vendle {

class Ragdoll;
class StickmanLimb;

/// A turret that, while active, aims its head at the nearest limb it can see of every figure
/// (players' and bots') above half health and fires networked bullets at it; with nobody in sight it sweeps. The
/// server decides and replicates `angle`; every peer turns the head to it at the end of each
/// physics step, so a shot leaves along the previous step's aim.
class LevelAutoTurret final : public LevelSwitchable {
 public:
  /// Sight rays reach this far.
  static constexpr float kSightRange = 1000;
  /// Particles of one shot's burst.
  static constexpr int kFireParticles = 4;

  /// A networked projectile with a body (and normally a LaunchVelocity).
  const engine::Prefab* bulletPrefab = nullptr;
  /// The launch impulse.
  float force = 0;
  /// Least seconds between two shots.
  float fireRate = 0;
  /// Duration and magnitude of a shot's camera shake.
  float shake = 0;
  /// The layers the sight rays consider.
  uint32_t layerMask = 0;
  /// The idle sweep turns the head from this local rotation to 180 degrees beyond it.
  engine::Ref<engine::Transform> foundation;
  /// Where the turret looks from.
  engine::Ref<engine::Transform> tracePoint;
  /// Bullets start here and fly along its right axis.
  engine::Ref<engine::Transform> bulletSpawnpoint;
  engine::Ref<engine::ParticleSystem> fire;
  /// Turned to `angle` every step.
  engine::Ref<engine::Transform> head;
  /// Server: no shot before this game time.
  double nextFireTime = 0;
  /// Degrees: the head's world rotation.
  SyncVar<float> angle{this};

  void FixedUpdate() override;

  /// Every client: the shot's shake and muzzle burst.
  void RpcFire();
  static const engine::ClientCall<&LevelAutoTurret::RpcFire> rpcFire;

  /// The limb of `body` nearest to the trace point that a sight ray reaches first, or null.
  StickmanLimb* Target(const Ragdoll& body) const;

 private:
  void AimAndFire();
  void Shoot();
};

}  // namespace vendle
