#include "game/interaction/grab.h"

#include "engine/core/game_object.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/hand.h"
#include "game/interaction/interactable.h"

namespace vendle {

namespace {

void Release(Hand* hand) {
  if (!hand || !hand->relativeJoint2d) return;
  hand->relativeJoint2d->SetEnabled(false);
  hand->relativeJoint2d->SetConnectedBody(nullptr);
}

bool Holds(const Hand& hand) {
  return hand.relativeJoint2d && hand.relativeJoint2d->enabled();
}

void Fasten(Hand& hand, engine::Rigidbody2D& body) {
  // Connected first: an enabled joint without a body would pin the hand to the world.
  hand.relativeJoint2d->SetConnectedBody(&body);
  hand.relativeJoint2d->SetEnabled(true);
}

void Walk(Hand* hand, engine::Ref<engine::NetworkIdentity>& handId) {
  if (!hand || !hand->relativeJoint2d || Holds(*hand)) return;
  // A copy: fastening can end contacts, which edits the list.
  auto touching = hand->colliders;
  for (const auto& collider : touching) {
    if (!collider) continue;
    engine::GameObject& object = collider->gameObject();
    auto* body = object.GetComponent<engine::Rigidbody2D>();
    if (!body) continue;
    Fasten(*hand, *body);
    auto* identity = object.GetComponent<engine::NetworkIdentity>();
    if (!identity) continue;
    if (!handId || object.GetComponent<IInteractable>()) handId = identity;
  }
}

}  // namespace

void GrabStep(Hand* left, Hand* right, bool use, engine::Ref<engine::NetworkIdentity>& handId) {
  if (!use) {
    Release(left);
    Release(right);
    handId.Reset();
    return;
  }
  Walk(left, handId);
  Walk(right, handId);
}

}  // namespace vendle
