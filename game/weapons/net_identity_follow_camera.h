#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class NetworkIdentity;
}

namespace vendle {

class CameraFollowUntilHit;

/// Lets the camera follow a networked projectile on the client of the player who fired it.
class NetIdentityFollowCamera final : public engine::NetworkBehaviour {
 public:
  /// The firing player's networked object; none follows nowhere.
  SyncVar<engine::Ref<engine::NetworkIdentity>> firedBy{this};
  /// The projectile's own follow, disabled on the template.
  engine::Ref<CameraFollowUntilHit> cameraFollowUntilHit;

  void Update() override;
};

}  // namespace vendle
