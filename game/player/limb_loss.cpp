#include "game/player/limb_loss.h"

#include "engine/core/world.h"
#include "engine/physics/joint2d.h"
#include "engine/render/particle_system.h"
#include "game/common/layers.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

namespace vendle {

void HandleLimbJointBreak(StickmanLimb& limb, engine::Joint2D& joint) {
  Player* owner = limb.player.get();
  if (owner && owner->isLocalPlayer()) owner->SendLimbLoss(limb);
  for (const auto& effect : limb.particleSystemsOnJointBreak) {
    if (effect) effect->Play();
  }
  if (owner && limb.gameObject().name == "Head") owner->LoseHead();
  joint.gameObject().layer = Layers::kBrokenJoint;
  limb.world().Destroy(limb);
}

}  // namespace vendle
