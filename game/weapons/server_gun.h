#pragma once

#include "engine/net/remote_call.h"
#include "game/weapons/firearm.h"

namespace vendle {

/// A gun whose bullet is one networked object made by the server; the firer's camera can
/// follow it.
class ServerGun final : public Firearm {
 public:
  /// The firer's camera follows the bullet (its template carries a NetIdentityFollowCamera).
  bool follow = false;

  /// Server: makes, launches and spawns the bullet unless the fire interval still runs.
  void Interact(Player& player) override;
  /// Every client: the shot's effects.
  void RpcFire();

  static const engine::ClientCall<&ServerGun::RpcFire> rpcFire;
};

}  // namespace vendle
