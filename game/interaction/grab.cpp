#include "game/interaction/grab.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/grip_point.h"
#include "game/interaction/hand.h"
#include "game/interaction/interactable.h"
#include "game/interaction/loose_prop.h"

namespace vendle {

namespace {

// How far an empty aiming hand reaches for a usable object it does not quite touch.
constexpr float kGripReach = 0.35f;

// A held body passes through the figure holding it, whose own arm would push it out of the
// hand; let go, it meets the figure again.
void PassThroughHolder(Hand& hand, engine::Rigidbody2D& body, bool pass) {
  engine::Transform* figure = hand.transform().parent();
  if (!figure) return;
  auto& physics = hand.world().Get<engine::Physics2D>();
  const auto held = body.GetComponentsInChildren<engine::Collider2D>(true);
  for (engine::Collider2D* own : figure->GetComponentsInChildren<engine::Collider2D>(true)) {
    for (engine::Collider2D* part : held) physics.IgnoreCollision(*own, *part, pass);
  }
}

// A hand that holds something weighs as much as it (at most kMostHoldingWeight times its own
// weight): the grip's hold on the held body's turn acts on the light hand rather than the body,
// and a gun would tumble in a hand of 20 g.
constexpr float kMostHoldingWeight = 40;

void Weigh(Hand& hand, const engine::Rigidbody2D* held) {
  for (engine::Collider2D* palm : hand.GetComponentsInChildren<engine::Collider2D>(true)) {
    if (palm->isTrigger()) continue;
    if (hand.ownDensity == 0) hand.ownDensity = palm->density();
    float scale = 1;
    if (held && hand.rigidbody2d) {
      float own = hand.rigidbody2d->mass() * hand.ownDensity / palm->density();
      scale = std::clamp(held->mass() / own, 1.0f, kMostHoldingWeight);
    }
    palm->SetDensity(hand.ownDensity * scale);
  }
}

void Release(Hand* hand) {
  // Releasing an empty hand again would touch its joint, which wakes the body it belongs to.
  if (!hand || !hand->relativeJoint2d || !hand->relativeJoint2d->enabled()) return;
  if (engine::Rigidbody2D* held = hand->relativeJoint2d->connectedBody()) {
    PassThroughHolder(*hand, *held, false);
  }
  hand->relativeJoint2d->SetEnabled(false);
  hand->relativeJoint2d->SetConnectedBody(nullptr);
  Weigh(*hand, nullptr);
}

bool Holds(const Hand& hand) {
  return hand.relativeJoint2d && hand.relativeJoint2d->enabled();
}

// Holds a body with a grip point at that point, turned as it was caught; any other body where
// the hand caught it.
void AimAtGrip(engine::RelativeJoint2D& joint, const engine::Rigidbody2D& body) {
  const auto* grip = body.GetComponent<GripPoint>();
  const engine::Rigidbody2D* hand = joint.attachedRigidbody();
  joint.autoConfigureOffset = !grip || !hand;
  if (joint.autoConfigureOffset) return;
  // The joint keeps the hand at an offset in the body's unscaled frame.
  engine::Vec2 at = body.transform().TransformPoint({grip->point.x, grip->point.y, 0}).xy();
  joint.SetLinearOffset(engine::Rotate(at - body.position(), -body.rotation()));
  joint.SetAngularOffset(hand->rotation() - body.rotation());
}

void Fasten(Hand& hand, engine::Rigidbody2D& body) {
  if (engine::Rigidbody2D* before = hand.relativeJoint2d->connectedBody()) {
    PassThroughHolder(hand, *before, false);  // a later contact of the same walk replaces it
  } else {
    Weigh(hand, &body);
  }
  PassThroughHolder(hand, body, true);
  AimAtGrip(*hand.relativeJoint2d, body);
  // Connected first: an enabled joint without a body would pin the hand to the world.
  hand.relativeJoint2d->SetConnectedBody(&body);
  hand.relativeJoint2d->SetEnabled(true);
}

bool MayHold(const engine::Rigidbody2D& body, const engine::NetworkIdentity* holder) {
  const LooseProp* prop = holder ? LooseProp::Of(body) : nullptr;
  return !prop || prop->MayBeHeldBy(*holder);
}

// A prop that the server gave to somebody else slips out of the hand.
void LetGoOfTaken(Hand* hand, engine::Ref<engine::NetworkIdentity>& handId,
                  const engine::NetworkIdentity* holder) {
  if (!hand || !hand->relativeJoint2d || !Holds(*hand)) return;
  engine::Rigidbody2D* body = hand->relativeJoint2d->connectedBody();
  if (!body || MayHold(*body, holder)) return;
  Release(hand);
  if (handId && &handId->gameObject() == &body->gameObject()) handId.Reset();
}

void Walk(Hand* hand, engine::Ref<engine::NetworkIdentity>& handId,
          const engine::NetworkIdentity* holder) {
  if (!hand || !hand->relativeJoint2d || Holds(*hand)) return;
  // A copy: fastening can end contacts, which edits the list.
  auto touching = hand->colliders;
  for (const auto& collider : touching) {
    if (!collider) continue;
    engine::GameObject& object = collider->gameObject();
    auto* body = object.GetComponent<engine::Rigidbody2D>();
    if (!body || !MayHold(*body, holder)) continue;
    Fasten(*hand, *body);
    auto* identity = object.GetComponent<engine::NetworkIdentity>();
    if (!identity) continue;
    if (!handId || object.GetComponent<IInteractable>()) handId = identity;
  }
}

bool IsUsable(const engine::GameObject& object) {
  auto* usable = object.GetComponent<IInteractable>();
  return usable && usable->Usable();
}

// The usable body nearest to an empty hand within kGripReach, fastened as if it touched.
void Reach(Hand* hand, engine::Ref<engine::NetworkIdentity>& handId,
           const engine::NetworkIdentity* holder) {
  if (!hand || !hand->relativeJoint2d || !hand->rigidbody2d || Holds(*hand)) return;
  engine::Vec2 at = hand->rigidbody2d->position();
  std::vector<engine::Collider2D*> near = hand->world().Get<engine::Physics2D>().OverlapCircleAll(
      at, kGripReach, engine::Physics2D::kAllLayers);
  engine::Rigidbody2D* nearest = nullptr;
  for (engine::Collider2D* collider : near) {
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    if (!body || collider->isTrigger() || !IsUsable(body->gameObject()) || !MayHold(*body, holder))
      continue;
    if (!nearest || engine::Distance(body->position(), at) < engine::Distance(nearest->position(), at))
      nearest = body;
  }
  if (!nearest) return;
  Fasten(*hand, *nearest);
  if (auto* identity = nearest->gameObject().GetComponent<engine::NetworkIdentity>()) {
    handId = identity;
  }
}

}  // namespace

void GrabStep(Hand* left, Hand* right, bool use, engine::Ref<engine::NetworkIdentity>& handId,
              const engine::NetworkIdentity* holder) {
  if (!use) {
    Release(left);
    Release(right);
    handId.Reset();
    return;
  }
  LetGoOfTaken(left, handId, holder);
  LetGoOfTaken(right, handId, holder);
  Walk(left, handId, holder);
  Walk(right, handId, holder);
  Reach(left, handId, holder);
  Reach(right, handId, holder);
}

}  // namespace vendle
