#pragma once

#include "engine/core/math.h"
#include "engine/net/network_behaviour.h"

namespace vendle {

/// The velocity a networked projectile leaves with. It travels in the spawn message, so every
/// client flies its own copy from the same launch (and sees it hit walls and figures) instead
/// of waiting for positions from the server.
class LaunchVelocity final : public engine::NetworkBehaviour {
 public:
  SyncVar<engine::Vec2> velocity{this, {}, engine::kBodySpeed};

  void OnStartClient() override;
};

}  // namespace vendle
