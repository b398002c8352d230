/*
 * Both kinds of gun first ask TakeShot whether the fire interval has run out and later play the
 * shot on clients through ShowShot.
 */
#include "game/weapons/firearm.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/player/player.h"

namespace vendle {

float DirectionAngle(engine::Vec2 direction) {
  return std::atan2(direction.y, direction.x) * engine::kRad2Deg;
}

bool Firearm::TakeShot() {
  double now = world().time().time;
  if (now < nextFireTime) return false;
  // Counted from this shot, so idle time saves up no extra shots: with fireRate 0.5, a shot at
  // 10.2 blocks the next until 10.7.
  nextFireTime = now + fireRate;
  return true;
}

void Firearm::ShowShot(engine::Vec2 direction) {
  Player::ShakeCameraAtPoint(world(), transform().position(), shake, shake);
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->AddForce(direction * -backforce, engine::ForceMode2D::Impulse);
  }
  if (shells) shells->Emit(1);
  if (muzzleFlash) muzzleFlash->Emit(muzzleFlash->burstCount);
}

}  // namespace vendle
