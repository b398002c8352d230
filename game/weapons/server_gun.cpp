/*
 * Makes one bullet on the server, launches it, spawns it for the clients and then has them show
 * the shot.
 */
#include "game/weapons/server_gun.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "game/player/player.h"
#include "game/weapons/launch_velocity.h"
#include "game/weapons/net_identity_follow_camera.h"

namespace vendle {

void ServerGun::Interact(Player& player) {
  if (!isServer() || !bulletSpawnpoint || !bulletPrefab || !TakeShot()) return;
  engine::Vec2 right = bulletSpawnpoint->right();
  engine::GameObject& bullet =
      world().Instantiate(*bulletPrefab, bulletSpawnpoint->position(), DirectionAngle(right));
  // The launch and firedBy must both come before Spawn: the spawn message carries the velocity,
  // which the clients' copies read as they start.
  Launch(bullet, right * force);
  if (follow) {
    if (auto* camera = bullet.GetComponent<NetIdentityFollowCamera>()) {
      camera->firedBy = engine::Ref<engine::NetworkIdentity>(player.netIdentity());
    }
  }
  world().Get<engine::NetworkServer>().Spawn(bullet);
  rpcFire(*this);
}

void ServerGun::RpcFire() {
  // The call brings no direction, so each client takes it from its own copy of the muzzle.
  if (bulletSpawnpoint) ShowShot(bulletSpawnpoint->right());
}

const engine::ClientCall<&ServerGun::RpcFire> ServerGun::rpcFire{"ServerGun", "RpcFire"};

}  // namespace vendle
