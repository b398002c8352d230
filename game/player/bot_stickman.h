#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/player/player.h"

namespace vendle {

class Ragdoll;
class StickmanController;

/// A figure no player steers: the server drives its controller with neutral input, so it
/// stands in its idle pose and can be pushed, shot, blown up and broken like any figure.
/// Clients run none of it: they see the body through the replicated state of each part
/// (the template's NetworkRigidbody2Ds), and hear of every joint the server's body lost.
class BotStickman final : public engine::NetworkBehaviour {
 public:
  /// The figure's controller; its `rag` is the body, both set in the template.
  engine::Ref<StickmanController> controller;

  /// Every bot started on this peer; destroyed entries read empty until the next start-up.
  static std::vector<engine::Ref<BotStickman>>& Bots(engine::World& world);

  /// The body, or nullptr.
  Ragdoll* body() const;
  /// As Player::Health: 0 without a body or head, else the share of limbs still attached.
  float Health() const;

  /// Server: a limb of this bot's body lost its joint; every client's copy loses it too.
  void SendLimbLoss(const std::string& limb);
  /// Every client: the server's body lost the joint of the limb named `limb`.
  void RpcBreakJoint(std::string limb);
  static const engine::ClientCall<&BotStickman::RpcBreakJoint> rpcBreakJoint;

  void OnStartServer() override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vendle
