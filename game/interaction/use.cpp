// The reach check of a use: the held object's Interact runs only within reach of a hand.

#include "game/interaction/use.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/hand.h"
#include "game/interaction/interactable.h"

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

IInteractable* Usable(const engine::Ref<engine::NetworkIdentity>& id) {
  return id ? id->gameObject().GetComponent<IInteractable>() : nullptr;
}

}  // namespace

IInteractable* UsableInReach(engine::Ref<engine::NetworkIdentity> id, const Hand* left,
                             const Hand* right) {
  IInteractable* usable = Usable(id);
  if (!usable) return nullptr;
  if (!HandReaches(left, id->gameObject()) && !HandReaches(right, id->gameObject())) {
    return nullptr;
  }
  return usable;
}

IInteractable* UsableInReachOf(engine::Ref<engine::NetworkIdentity> id, engine::Vec2 body) {
  IInteractable* usable = Usable(id);
  if (!usable) return nullptr;
  return Reaches(id->world(), body, kArmReach + kUseReach, id->gameObject()) ? usable : nullptr;
}

}  // namespace vendle
