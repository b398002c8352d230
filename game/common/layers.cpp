#include "game/common/layers.h"

#include "engine/physics/physics2d.h"

namespace vendle {

void ApplyCollisionMatrix(engine::Physics2D& physics) {
  // Living figures pass through each other: everybody's first body starts at the same spot.
  physics.IgnoreLayerCollision(Layers::kStickman, Layers::kStickman, true);
  physics.IgnoreLayerCollision(Layers::kProjectile, Layers::kProjectile, true);
  physics.IgnoreLayerCollision(Layers::kGuide, Layers::kStickman, true);
  for (int debris : {Layers::kBrokenJoint, Layers::kDeadStickman}) {
    physics.IgnoreLayerCollision(debris, Layers::kStickman, true);
  }
}

}  // namespace vendle
