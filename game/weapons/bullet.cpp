#include "game/weapons/bullet.h"

#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/player/limb_loss.h"

namespace vendle {

void Bullet::Start() {
  world().Destroy(gameObject(), kLifetime);
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The speed it hit with, before the contact slowed it.
  if (collision.otherRigidbodyVelocityAtBegin.Length() <= kBreakingSpeed) return;
  WeakenLocalLimb(collision.collider->gameObject());
}

}  // namespace vendle
