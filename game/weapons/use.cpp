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
// How far a hand gets from the main body, whose position a client's sync reports.
constexpr float kArmReach = 1.5f;

bool Reaches(engine::World& world, engine::Vec2 from, float reach,
             const engine::GameObject& object) {
  auto& physics = world.Get<engine::Physics2D>();
  for (engine::Collider2D* collider :
       physics.OverlapCircleAll(from, reach, engine::Physics2D::kAllLayers)) {
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    if (body && &body->gameObject() == &object) return true;
  }
  return false;
}

bool HandReaches(const Hand* hand, const engine::GameObject& object) {
  return hand && Reaches(hand->world(), hand->transform().position().xy(), kUseReach, object);
}

}  // namespace

// A client's figure is where its last accepted sync put it, whatever the copy's hands touch.
bool Player::WithinReach(const engine::GameObject& object) const {
  if (!rag) return false;
  if (!isLocalPlayer()) {
    std::optional<engine::Vec2> at = travel_.at();
    return at && Reaches(world(), *at, kArmReach + kUseReach, object);
  }
  return HandReaches(rag->leftHand.get(), object) || HandReaches(rag->rightHand.get(), object);
}

void Player::Use() {
  cmdUse(*this, handId);
}

void Player::CmdUse(engine::Ref<engine::NetworkIdentity> id) {
  if (!id) return;
  auto* usable = id->gameObject().GetComponent<IInteractable>();
  if (!usable || !WithinReach(id->gameObject())) return;
  usable->Interact(*this);
}

}  // namespace vendle
