/*
 * Carries a broken limb joint through to its effects, and makes hinges break on purpose. The
 * report goes out through the player the limb belongs to or, when it has none, through a bot found
 * among its parents.
 */
#include "game/player/limb_loss.h"

#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/particle_system.h"
#include "game/common/layers.h"
#include "game/player/bot_stickman.h"
#include "game/player/player.h"
#include "game/player/stickman_limb.h"

namespace vendle {

void HandleLimbJointBreak(StickmanLimb& limb, engine::Joint2D& joint) {
  Player* owner = limb.player.get();
  if (owner && owner->isLocalPlayer()) owner->SendLimbLoss(limb);
  if (!owner) {
    BotStickman* bot = limb.GetComponentInParent<BotStickman>();
    if (bot) bot->SendLimbLoss(limb.gameObject().name);
  }
  for (const auto& effect : limb.particleSystemsOnJointBreak) {
    if (effect) effect->Play();
  }
  if (owner && limb.gameObject().name == "Head") owner->LoseHead();
  joint.gameObject().layer = Layers::kBrokenJoint;
  // Only the StickmanLimb component goes. The object stays in the world as a loose piece, so the
  // report, effects and head test above must read the limb first.
  limb.world().Destroy(limb);
}

namespace {
// The peer that simulates a figure judges its hits: the owner's for a player's figure, the
// server for a bot.
bool SimulatedHere(const engine::GameObject& piece) {
  if (Player* owner = piece.GetComponentInParent<Player>()) {
    // Another player's figure ends here with false and does not reach the bot test.
    return owner == Player::Local(piece.world());
  }
  BotStickman* bot = piece.GetComponentInParent<BotStickman>();
  return bot && bot->isServer();
}
}  // namespace

void WeakenLocalLimb(engine::GameObject& piece) {
  if (!piece.GetComponent<StickmanLimb>() || !SimulatedHere(piece)) return;
  if (auto* hinge = piece.GetComponent<engine::HingeJoint2D>()) hinge->breakForce = 0;
}

}  // namespace vendle
