/*
 * Turns off collision once, at start, for each pair of colliders in its object's hierarchy,
 * inactive ones included; colliders added to the figure later are not covered.
 */
#include "game/player/no_collide_children.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace vendle {

void NoCollideChildren::Start() {
  auto colliders = GetComponentsInChildren<engine::Collider2D>(true);
  auto& physics = world().Get<engine::Physics2D>();
  for (size_t i = 0; i < colliders.size(); ++i) {
    for (size_t j = i; j < colliders.size(); ++j) {
      physics.IgnoreCollision(*colliders[i], *colliders[j], true);
    }
  }
}

}  // namespace vendle
