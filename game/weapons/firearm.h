#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/network_behaviour.h"
#include "game/interaction/interactable.h"

namespace engine {
struct Prefab;
class ParticleSystem;
}  // namespace engine

namespace vendle {

/// What the two kinds of gun share: where the bullet starts and how hard it flies, the fire
/// interval, and how every peer shows a shot.
class Firearm : public engine::NetworkBehaviour, public IInteractable {
 public:
  /// Carries a body (and normally a Bullet).
  const engine::Prefab* bulletPrefab = nullptr;
  /// Bullets start here and fly along its right axis.
  engine::Ref<engine::Transform> bulletSpawnpoint;
  /// Recoil impulse on the gun's own body per shot.
  float backforce = 0;
  /// Impulse on the bullet's body.
  float force = 0;
  /// Least seconds between two shots.
  float fireRate = 0;
  /// Server only: no shot before this game time.
  double nextFireTime = 0;
  /// Duration and magnitude of a shot's camera shake.
  float shake = 0.02f;
  /// Emits one shell per shot; may be absent.
  engine::Ref<engine::ParticleSystem> shells;
  /// Bursts at the muzzle per shot; may be absent.
  engine::Ref<engine::ParticleSystem> muzzleFlash;

  bool Usable() const override { return true; }

 protected:
  /// True when the gun may fire now; the next shot then waits for fireRate seconds.
  bool TakeShot();
  /// The shot as every peer sees it: camera shake, recoil along -`direction`, shell, flash.
  void ShowShot(engine::Vec2 direction);
};

/// Degrees about the view axis of a direction in the play plane.
float DirectionAngle(engine::Vec2 direction);

}  // namespace vendle
