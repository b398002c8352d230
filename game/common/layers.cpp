#include "game/common/layers.h"

#include "engine/physics/physics2d.h"

namespace vendle {

void ApplyCollisionMatrix(engine::Physics2D& physics) {
  for (int debris : {Layers::kBrokenJoint, Layers::kDeadStickman}) {
    physics.IgnoreLayerCollision(debris, Layers::kStickman, true);
  }
}

}  // namespace vendle
