#include "game/hazards/level_auto_turret.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particle_system.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_limb.h"
#include "game/weapons/firearm.h"
#include "game/weapons/launch_velocity.h"

namespace vendle {

namespace {
// Only figures with more than this share of their limbs left are worth a shot.
constexpr float kLeastHealth = 0.5f;
}  // namespace

void LevelAutoTurret::FixedUpdate() {
  if (isServer() && active) AimAndFire();
  if (head) head->SetRotation(angle);
}

StickmanLimb* LevelAutoTurret::Target(const Player& player) const {
  if (!tracePoint || !player.rag) return nullptr;
  const engine::Physics2D& physics = world().Get<engine::Physics2D>();
  engine::Vec2 from = tracePoint->position().xy();
  StickmanLimb* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const engine::Ref<StickmanLimb>& ref : player.rag->limbs) {
    StickmanLimb* limb = ref.get();
    if (!limb) continue;
    engine::Vec2 toward = limb->transform().position().xy() - from;
    engine::RaycastHit2D hit = physics.Raycast(from, toward, kSightRange, layerMask);
    if (!hit || &hit.collider->gameObject() != &limb->gameObject()) continue;
    if (hit.distance < best) {
      best = hit.distance;
      nearest = limb;
    }
  }
  return nearest;
}

// Each player in turn turns the head (the last one evaluated keeps it); a shot may leave at
// any of them while the fire interval allows.
void LevelAutoTurret::AimAndFire() {
  for (const engine::Ref<Player>& ref : Player::Players(world())) {
    const Player* player = ref.get();
    if (!player || !player->rag || !(player->Health() > kLeastHealth)) continue;
    StickmanLimb* target = Target(*player);
    if (!target) {
      float base = foundation ? foundation->localRotation() : 0;
      angle = base + static_cast<float>(std::sin(world().time().time)) * 90 + 90;
      continue;
    }
    angle = DirectionAngle((target->transform().position() - tracePoint->position()).xy());
    if (world().time().time >= nextFireTime) {
      nextFireTime = world().time().time + fireRate;
      Shoot();
    }
  }
}

// The bullet keeps its template's rotation and leaves along the muzzle as it points now.
void LevelAutoTurret::Shoot() {
  if (!bulletPrefab || !bulletSpawnpoint) return;
  engine::GameObject& bullet = world().Instantiate(*bulletPrefab);
  bullet.transform().SetPosition(bulletSpawnpoint->position());
  Launch(bullet, bulletSpawnpoint->right() * force);
  world().Get<engine::NetworkServer>().Spawn(bullet);
  rpcFire(*this);
}

void LevelAutoTurret::RpcFire() {
  Player::ShakeCameraAtPoint(world(), transform().position(), shake, shake);
  if (fire) fire->Emit(kFireParticles);
}

const engine::ClientCall<&LevelAutoTurret::RpcFire> LevelAutoTurret::rpcFire{"LevelAutoTurret",
                                                                             "RpcFire"};

}  // namespace vendle
