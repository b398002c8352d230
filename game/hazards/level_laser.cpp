/*
 * Update casts the beam and stores the hit; FixedUpdate reads that stored hit to weaken a limb, so
 * the physics step does no cast of its own.
 */
#include "game/hazards/level_laser.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/limb_loss.h"

namespace vendle {

void LevelLaser::Update() {
  if (!point) return;
  engine::Vec3 from = point->position();
  engine::Vec2 up = transform().up();
  // Cast before the renderer is checked, so a laser without a line still cuts.
  hit = world().Get<engine::Physics2D>().Raycast(from.xy(), up, kRange, layerMask);
  engine::LineRenderer* beam = line.get();
  if (!beam) return;
  engine::Vec2 end = hit ? hit.point : from.xy() + up * kRange;
  beam->SetPosition(0, from);
  beam->SetPosition(1, {end.x, end.y, hit ? 0 : from.z});
  beam->SetEnabled(active);
}

void LevelLaser::FixedUpdate() {
  engine::Collider2D* collider = hit.collider.get();
  if (!collider || !active) return;
  WeakenLocalLimb(collider->gameObject());
}

}  // namespace vendle
