/*
 * Passes whatever enters the blade's trigger area to WeakenLocalLimb, without looking at its
 * speed.
 */
#include "game/weapons/melee.h"

#include "engine/physics/collider2d.h"
#include "game/player/limb_loss.h"

namespace vendle {

void Melee::OnTriggerEnter2D(engine::Collider2D& other) {
  WeakenLocalLimb(other.gameObject());
}

}  // namespace vendle
