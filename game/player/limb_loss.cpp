#include "game/player/limb_loss.h"

#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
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

void WeakenLocalLimb(engine::GameObject& piece) {
  if (!piece.GetComponent<StickmanLimb>()) return;
  Player* owner = piece.GetComponentInParent<Player>();
  if (!owner || owner != Player::Local(piece.world())) return;
  if (auto* hinge = piece.GetComponent<engine::HingeJoint2D>()) hinge->breakForce = 0;
}

}  // namespace vendle
