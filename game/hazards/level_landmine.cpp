/*
 * Filters contacts on the server down to the first one with a moving, non-static body, then
 * detonates the linked dynamite.
 */
#include "game/hazards/level_landmine.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/weapons/dynamite.h"

namespace vendle {

void LevelLandmine::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!isServer() || triggered || !dynamite) return;
  auto* mover = collision.collider->gameObject().GetComponent<engine::Rigidbody2D>();
  if (!mover || mover->bodyType() == engine::RigidbodyType2D::Static) return;
  // The speed it came in with, before the contact stopped it.
  if (!(collision.rigidbodyVelocityAtBegin.Length() > 0)) return;
  // Set before the blast, so a contact reported while Detonate runs already stops at the first
  // check.
  triggered = true;
  dynamite->Detonate();
}

}  // namespace vendle
