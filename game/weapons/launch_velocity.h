#pragma once

#include "engine/core/math.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class GameObject;
}

namespace vendle {

/// The velocity a networked projectile leaves with. It travels in the spawn message, so every
/// client flies its own copy from the same launch (and sees it hit walls and figures) instead
/// of waiting for positions from the server.
class LaunchVelocity final : public engine::NetworkBehaviour {
 public:
  SyncVar<engine::Vec2> velocity{this, {}, engine::kBodySpeed};

  void OnStartClient() override;
};

/// Server, before the spawn: pushes a freshly made projectile's body with `impulse` and keeps
/// the velocity it leaves with in its LaunchVelocity (when it has both).
void Launch(engine::GameObject& projectile, engine::Vec2 impulse);

}  // namespace vendle
