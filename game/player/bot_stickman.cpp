#include "game/player/bot_stickman.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"

namespace vendle {

namespace {
struct BotStatics {
  std::vector<engine::Ref<BotStickman>> bots;
};
}  // namespace

std::vector<engine::Ref<BotStickman>>& BotStickman::Bots(engine::World& world) {
  return engine::PerWorld<BotStatics>::Get(world).bots;
}

Ragdoll* BotStickman::body() const {
  return controller ? controller->rag.get() : nullptr;
}

float BotStickman::Health() const {
  Ragdoll* rag = body();
  if (!rag || !rag->head) return 0;
  return controller->AttachedShare();
}

void BotStickman::OnStartServer() {
  if (controller) controller->movementEnabled = true;
}

void BotStickman::Start() {
  auto& bots = Bots(world());
  std::erase_if(bots, [](const engine::Ref<BotStickman>& bot) { return !bot; });
  bots.emplace_back(this);
}

// The neutral input: no walk, no aim, no sprint, arms down. The ground mover then brakes the
// body to a stand wherever a push left it.
void BotStickman::FixedUpdate() {
  if (!isServer() || !controller) return;
  PlayerInput& inputs = controller->inputs;
  inputs.mouse = {};
  inputs.sprint = false;
  inputs.input = 0;
  inputs.leftArm = false;
  inputs.rightArm = false;
}

void BotStickman::SendLimbLoss(const std::string& limb) {
  if (isServer()) rpcBreakJoint(*this, limb);
}

// The server's own copy broke already; a client's follows the server's parts and lets the
// joint go in its next step, with the limb's effects.
void BotStickman::RpcBreakJoint(std::string limb) {
  Ragdoll* rag = body();
  if (isServer() || !rag) return;
  for (auto* hinge : rag->gameObject().GetComponentsInChildren<engine::HingeJoint2D>()) {
    if (hinge->gameObject().name == limb) hinge->breakForce = 0;
  }
}

const engine::ClientCall<&BotStickman::RpcBreakJoint> BotStickman::rpcBreakJoint{
    "BotStickman", "RpcBreakJoint", {kLimbNameLimit}};

}  // namespace vendle
