#pragma once

#include "engine/net/remote_call.h"
#include "game/weapons/firearm.h"

namespace vendle {

/// A gun whose bullets every peer simulates for itself: the server only decides that a shot
/// happens and where it starts.
class Gun final : public Firearm {
 public:
  /// Server: fires unless the fire interval still runs.
  void Interact(Player& player) override;
  /// Every client: its own bullet from `pos` (within the world) along the unit vector `dir`, and
  /// the shot's effects.
  void RpcFire(engine::Vec2 pos, engine::Vec2 dir);

  static const engine::ClientCall<&Gun::RpcFire> rpcFire;
};

}  // namespace vendle
