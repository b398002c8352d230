/*
 * Casts a ray straight down from this body part every frame and writes the result to the player's
 * grounded flag. Start finds that player among the parents and disables the component if there is
 * none.
 */
#include "game/player/grounded.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void Grounded::Start() {
  player = GetComponentInParent<Player>();
  SetEnabled(static_cast<bool>(player));
}

void Grounded::Update() {
  Player* owner = player.get();
  if (!owner) return;
  engine::Vec2 origin = transform().position().xy();
  auto hit = world().Get<engine::Physics2D>().Raycast(origin, {0, -1}, range, layerMask);
  const engine::Collider2D* collider = hit.collider.get();
  const engine::Rigidbody2D* body =
      collider ? collider->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
  // A collider without a body counts as ground, but dynamic and kinematic bodies do not.
  bool standable = collider && !collider->isTrigger() &&
                   (!body || body->bodyType() == engine::RigidbodyType2D::Static);
  owner->grounded = standable;
  // On a miss the previous distance is kept, so it is current only while grounded is true.
  if (standable) distance = hit.distance;
}

}  // namespace vendle
