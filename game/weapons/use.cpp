// The use command of Player: the held object's Interact on the server.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/weapons/hand.h"
#include "game/weapons/interactable.h"

namespace vendle {

namespace {

// How far from a hand of the server's copy a used object may be. The copy lags its owner by
// a round trip, so this is generous: honest use never fails, using from across the level does.
constexpr float kUseReach = 3;

bool HandReaches(const Hand* hand, const engine::GameObject& object) {
  if (!hand) return false;
  auto& physics = hand->world().Get<engine::Physics2D>();
  engine::Vec2 at = hand->transform().position().xy();
  for (engine::Collider2D* collider :
       physics.OverlapCircleAll(at, kUseReach, engine::Physics2D::kAllLayers)) {
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    if (body && &body->gameObject() == &object) return true;
  }
  return false;
}

bool WithinReach(const Player& player, const engine::GameObject& object) {
  if (!player.rag) return false;
  return HandReaches(player.rag->leftHand.get(), object) ||
         HandReaches(player.rag->rightHand.get(), object);
}

}  // namespace

void Player::Use() {
  cmdUse(*this, handId);
}

void Player::CmdUse(engine::Ref<engine::NetworkIdentity> id) {
  if (!id) return;
  auto* usable = id->gameObject().GetComponent<IInteractable>();
  if (!usable || !WithinReach(*this, id->gameObject())) return;
  usable->Interact(*this);
}

}  // namespace vendle
