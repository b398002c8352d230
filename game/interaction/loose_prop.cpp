#include "game/interaction/loose_prop.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/layers.h"
#include "game/interaction/hand.h"

namespace vendle {

namespace {

// Contacts flicker while a figure walks against a prop; a pause this long ends the push.
constexpr double kPushGraceSeconds = 0.5;

LooseProp* HeldBy(const Hand* hand) {
  engine::Rigidbody2D* body = hand ? hand->held() : nullptr;
  return body ? LooseProp::Of(*body) : nullptr;
}

}  // namespace

bool LooseProp::MayBeHeldBy(const engine::NetworkIdentity& player) const {
  if (holderId != 0u) return holderId == player.netId();
  return player.isServer() || player.isLocalPlayer();
}

LooseProp* LooseProp::Of(const engine::Rigidbody2D& body) {
  return body.gameObject().GetComponent<LooseProp>();
}

void LooseProp::UpdateHolds(const Hand* left, const Hand* right, engine::NetworkIdentity& player,
                            std::vector<engine::Ref<LooseProp>>& held) {
  std::vector<engine::Ref<LooseProp>> now;
  for (const Hand* hand : {left, right}) {
    LooseProp* prop = HeldBy(hand);
    if (prop && prop->MayBeHeldBy(player)) now.emplace_back(prop);
  }
  for (engine::Ref<LooseProp>& prop : held) {
    if (prop && std::find(now.begin(), now.end(), prop) == now.end()) prop->Release();
  }
  for (engine::Ref<LooseProp>& prop : now) {
    prop->TakeBy(player);
    prop->pushed_ = false;  // held now: the hand decides when it ends
  }
  held = std::move(now);
}

// A living figure's parts lie on the figure layer below their player's networked object.
// `collider` is the other side of the contact.
engine::NetworkIdentity* LooseProp::FigureOwner(const engine::Collision2D& collision) {
  if (!collision.collider) return nullptr;
  engine::GameObject& part = collision.collider->gameObject();
  if (part.layer != Layers::kStickman) return nullptr;
  return part.GetComponentInParent<engine::NetworkIdentity>();
}

void LooseProp::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!isServer()) return;
  engine::NetworkIdentity* player = FigureOwner(collision);
  if (!player) return;
  if (holderId == 0u) {
    TakeBy(*player);
    pushed_ = holderId == player->netId();
    pusherContacts_ = 0;
  }
  if (pushed_ && holderId == player->netId()) {
    ++pusherContacts_;
    world().Resume(*this);
  }
}

void LooseProp::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (!pushed_) return;
  engine::NetworkIdentity* player = FigureOwner(collision);
  if (!player || holderId != player->netId()) return;
  if (--pusherContacts_ <= 0) untouchedSince_ = world().time().fixedTime;
}

void LooseProp::FixedUpdate() {
  if (!pushed_) {
    world().Suspend(*this);
    return;
  }
  if (pusherContacts_ > 0) return;
  if (world().time().fixedTime - untouchedSince_ < kPushGraceSeconds) return;
  pushed_ = false;
  Release();
}

// A player whose connection has gone takes nothing.
void LooseProp::TakeBy(engine::NetworkIdentity& player) {
  engine::NetworkConnection* connection = player.connectionToClient();
  if (holderId == player.netId() || !connection) return;
  holderId = player.netId();
  world().Get<engine::NetworkServer>().SetAuthority(*netIdentity(), connection);
}

// The server carries on from where the holder last had it.
void LooseProp::Release() {
  holderId = 0u;
  world().Get<engine::NetworkServer>().SetAuthority(*netIdentity(), nullptr);
}

void LooseProp::OnAuthorityChanged() {
  if (!isServer() || netIdentity()->connectionToClient()) return;
  holderId = 0u;
  pushed_ = false;
}

}  // namespace vendle
