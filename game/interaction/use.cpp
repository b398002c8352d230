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

}  // namespace

IInteractable* UsableInReach(engine::Ref<engine::NetworkIdentity> id, const Hand* left,
                             const Hand* right) {
  if (!id) return nullptr;
  auto* usable = id->gameObject().GetComponent<IInteractable>();
  if (!usable) return nullptr;
  if (!HandReaches(left, id->gameObject()) && !HandReaches(right, id->gameObject())) {
    return nullptr;
  }
  return usable;
}

}  // namespace vendle
