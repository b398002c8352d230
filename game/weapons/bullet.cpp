#include "game/weapons/bullet.h"

#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "game/common/sounds.h"
#include "game/player/limb_loss.h"
#include "game/weapons/firearm.h"

namespace vendle {

void Bullet::Start() {
  world().Destroy(gameObject(), kLifetime);
  PassThroughGunsAtStart();
  PlaySoundAt(world(), Sound::kGunshot, transform().position().xy());
}

// The server places a bullet at its copy of the barrel's end; the firer's own copy of the gun
// may stand a little ahead of it and would stop the bullet in its own barrel.
void Bullet::PassThroughGunsAtStart() {
  auto* own = GetComponent<engine::Collider2D>();
  if (!own) return;
  engine::Physics2D& physics = world().Get<engine::Physics2D>();
  for (engine::Collider2D* other : physics.OverlapCircleAll(
           transform().position().xy(), kGunClearance, engine::Physics2D::kAllLayers)) {
    if (other->GetComponentInParent<Firearm>()) physics.IgnoreCollision(*own, *other);
  }
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The speed it hit with, before the contact slowed it.
  if (collision.otherRigidbodyVelocityAtBegin.Length() <= kBreakingSpeed) return;
  PlaySoundAt(world(), Sound::kBulletHit, transform().position().xy());
  WeakenLocalLimb(collision.collider->gameObject());
}

}  // namespace vendle
