/*
 * Compares the projectile's firedBy with the local player's identity every frame and switches the
 * camera follow on when they match.
 */
#include "game/weapons/net_identity_follow_camera.h"

#include "engine/net/network_identity.h"
#include "game/player/player.h"
#include "game/weapons/camera_follow_until_hit.h"

namespace vendle {

void NetIdentityFollowCamera::Update() {
  engine::NetworkIdentity* shooter = firedBy->get();
  Player* local = Player::Local(world());
  // While either identity is missing nothing happens, and the next frame tries again.
  if (!shooter || !local || local->netIdentity() != shooter || !cameraFollowUntilHit) return;
  cameraFollowUntilHit->SetEnabled(true);
}

}  // namespace vendle
