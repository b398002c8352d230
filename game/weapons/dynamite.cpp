#include "game/weapons/dynamite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/sounds.h"
#include "game/interaction/hand.h"
#include "game/player/limb_loss.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

namespace {
// Long enough for the explosion to be seen where the stick was.
constexpr float kRemoveDelay = 0.3f;

struct DynamiteStatics {
  std::vector<engine::Ref<Dynamite>> enabled;
};

std::vector<engine::Ref<Dynamite>>& EnabledList(engine::World& world) {
  return engine::PerWorld<DynamiteStatics>::Get(world).enabled;
}

}  // namespace

const std::vector<engine::Ref<Dynamite>>& Dynamite::Enabled(engine::World& world) {
  return EnabledList(world);
}

void Dynamite::OnEnable() {
  EnabledList(world()).emplace_back(this);
}

void Dynamite::OnDisable() {
  std::erase_if(EnabledList(world()),
                [this](const engine::Ref<Dynamite>& entry) { return !entry || entry == this; });
}

void Dynamite::Interact(Player& /*player*/) {
  if (!isServer() || ignited) return;
  ignited = true;
}

void Dynamite::Update() {
  if (!ignited) return;
  timePassed += world().time().deltaTime;
  if (timePassed >= nextFuseSound_) {
    nextFuseSound_ = timePassed + SoundSeconds(Sound::kFuse);
    PlaySoundAt(world(), Sound::kFuse, transform().position().xy());
  }
  if (fire && !fire->isPlaying()) fire->Play();
  if (wick) wick->SetLocalScale({1, std::max(0.0f, 1 - timePassed / timeToExplode), 1});
  if (isServer() && timePassed >= timeToExplode && !detonated) Detonate();
}

void Dynamite::Detonate() {
  if (!engine::RequireServer(world(), "System.Void Dynamite::Detonate()")) return;
  Explode();
  rpcExplode(*this, transform().position());
}

void Dynamite::RpcExplode(engine::Vec3 position) {
  if (!detonated) transform().SetPosition({position.x, position.y, 0});
  Explode();
}

// The blast pushes every part of a figure about as hard, away from its centre, so it tears
// only a figure it goes off inside; a stick held at arm's length lies beside the figure and
// pushes it nearly one way. Whether its holder lost anything came down to the pose of the
// moment, and on a client to the jolt of its held stick being put where the server's went off.
// The holder's own peer takes the holding forearm off, as a bullet takes the limb it hits,
// and reports the loss to every peer.
void Dynamite::HurtHolder() {
  Player* local = Player::Local(world());
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (!local || !local->rag || !body) return;
  for (const engine::Ref<Hand>& hand : {local->rag->leftHand, local->rag->rightHand}) {
    if (!hand || hand->held() != body) continue;
    auto* wrist = hand->GetComponent<engine::FixedJoint2D>();
    if (wrist && wrist->connectedBody()) WeakenLocalLimb(wrist->connectedBody()->gameObject());
  }
}

void Dynamite::Explode() {
  if (detonated) return;
  HurtHolder();
  engine::Transform& at = transform();
  if (explosionPrefab) world().Instantiate(*explosionPrefab, at.position(), at.rotation());
  SetEnabled(false);
  // The stick, its wick and its sparks (or a rocket's exhaust) vanish; its collider goes so
  // that its own explosion misses it.
  for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
    sprite->SetEnabled(false);
  }
  for (auto* effect : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    effect->Stop();
  }
  for (auto* collider : gameObject().GetComponents<engine::Collider2D>()) {
    collider->SetEnabled(false);
  }
  world().Destroy(gameObject(), kRemoveDelay);
  detonated = true;
}

const engine::ClientCall<&Dynamite::RpcExplode> Dynamite::rpcExplode{
    "Dynamite", "RpcExplode", {engine::kWorldCoordinate}};

}  // namespace vendle
