#include "game/hazards/level_auto_turret.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particle_system.h"
#include "game/player/bot_stickman.h"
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

StickmanLimb* LevelAutoTurret::Target(const Ragdoll& body) const {
  if (!tracePoint) return nullptr;
  const engine::Physics2D& physics = world().Get<engine::Physics2D>();
  engine::Vec2 from = tracePoint->position().xy();
  StickmanLimb* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const engine::Ref<StickmanLimb>& ref : body.limbs) {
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

namespace {
// The bodies a turret looks at: every player's and every bot's that is above half health.
std::vector<const Ragdoll*> FiguresWorthAShot(engine::World& world) {
  std::vector<const Ragdoll*> figures;
  for (const engine::Ref<Player>& ref : Player::Players(world)) {
    const Player* player = ref.get();
    if (player && player->rag && player->Health() > kLeastHealth) figures.push_back(player->rag.get());
  }
  for (const engine::Ref<BotStickman>& ref : BotStickman::Bots(world)) {
    const BotStickman* bot = ref.get();
    if (bot && bot->body() && bot->Health() > kLeastHealth) figures.push_back(bot->body());
  }
  return figures;
}
}  // namespace

// Each figure in turn turns the head (the last one evaluated keeps it); a shot may leave at
// any of them while the fire interval allows.
void LevelAutoTurret::AimAndFire() {
  for (const Ragdoll* body : FiguresWorthAShot(world())) {
    StickmanLimb* target = Target(*body);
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
