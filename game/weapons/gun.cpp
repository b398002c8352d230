/*
 * Turns a use into a client call carrying the muzzle's position and direction, from which each
 * client makes and pushes its own bullet.
 */
#include "game/weapons/gun.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void Gun::Interact(Player& /*player*/) {
  // The muzzle is tested before TakeShot, so a gun without one never starts its fire interval.
  if (!bulletSpawnpoint || !TakeShot()) return;
  rpcFire(*this, bulletSpawnpoint->position().xy(), bulletSpawnpoint->right());
}

void Gun::RpcFire(engine::Vec2 pos, engine::Vec2 dir) {
  if (bulletPrefab) {
    engine::GameObject& bullet =
        world().Instantiate(*bulletPrefab, {pos.x, pos.y, 0}, DirectionAngle(dir));
    if (auto* body = bullet.GetComponent<engine::Rigidbody2D>()) {
      body->AddForce(dir * force, engine::ForceMode2D::Impulse);
    }
  }
  ShowShot(dir);
}

const engine::ClientCall<&Gun::RpcFire> Gun::rpcFire{
    "Gun", "RpcFire", {engine::kWorldCoordinate, engine::kSignedUnit}};

}  // namespace vendle
