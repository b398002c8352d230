#include "game/common/layers.h"

#include "engine/physics/physics2d.h"

namespace vendle {

void ApplyCollisionMatrix(engine::Physics2D& physics) {
  // Living figures shove and stand on each other; a figure's own parts ignore each other
  // (NoCollideChildren).
  physics.IgnoreLayerCollision(Layers::kProjectile, Layers::kProjectile, true);
  physics.IgnoreLayerCollision(Layers::kGuide, Layers::kStickman, true);
  for (int debris : {Layers::kBrokenJoint, Layers::kDeadStickman}) {
    physics.IgnoreLayerCollision(debris, Layers::kStickman, true);
  }
}

}  // namespace vendle
