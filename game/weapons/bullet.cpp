#include "game/weapons/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

namespace vendle {

void Bullet::Start() {
  world().Destroy(gameObject(), kLifetime);
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The speed it hit with, before the contact slowed it.
  if (collision.otherRigidbodyVelocityAtBegin.Length() <= kBreakingSpeed) return;
  engine::GameObject& other = collision.collider->gameObject();
  if (!other.GetComponent<StickmanLimb>()) return;
  Player* owner = other.GetComponentInParent<Player>();
  if (!owner || owner != Player::Local(world())) return;
  if (auto* hinge = other.GetComponent<engine::HingeJoint2D>()) hinge->breakForce = 0;
}

}  // namespace vendle
