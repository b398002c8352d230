#include "game/weapons/cannonball.h"

#include "engine/core/world.h"
#include "engine/physics/collision2d.h"
#include "game/common/sounds.h"
#include "game/player/player.h"

namespace vendle {

namespace {
constexpr float kShake = 0.1f;
}

void Cannonball::Start() {
  PlaySoundAt(world(), Sound::kCannon, transform().position().xy());
}

void Cannonball::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The speed the ball hit with, before the contact slowed it.
  if (collision.otherRigidbodyVelocityAtBegin.Length() <= kHardHit) return;
  engine::Vec3 at = transform().position();
  if (debris) world().Instantiate(*debris, at, 0);
  Player::ShakeCameraAtPoint(world(), at, kShake, kShake);
}

}  // namespace vendle
