/*
 * Pushes, scales and ages a flame once per physics step, destroying it when its life runs out;
 * touching it passes the other object to WeakenLocalLimb.
 */
#include "game/hazards/flame.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/limb_loss.h"

namespace vendle {

// With lifeLength 1, life 0.25 and life 0.75 both give 0.5.
float Flame::Scale(float life, float lifeLength) {
  float half = lifeLength * 0.5f;
  return life < half ? life / half : 1 - (life - 0.5f) / half;
}

void Flame::FixedUpdate() {
  if (engine::Rigidbody2D* rb = body.get()) {
    rb->AddForce(world().random().InsideUnitCircle() * spreadForce);
    rb->AddForce(transform().right() * flyForce);
  }
  // Taken before life advances, so the first step shows scale 0.
  float scale = Scale(life, lifeLength);
  transform().SetLocalScale({scale, scale, scale});
  life += kLifeStep;
  if (life > lifeLength) world().Destroy(gameObject());
}

void Flame::OnTriggerEnter2D(engine::Collider2D& other) {
  WeakenLocalLimb(other.gameObject());
}

}  // namespace vendle
