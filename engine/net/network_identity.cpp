/*
 * Keeps the list of networked behaviours below an object and turns their state into bytes and
 * back. Awake fills behaviours_, and a behaviour's position in that list is how messages tell it
 * from the others, so a destroyed one leaves its slot in place. On the server MarkDirty puts the
 * object on the server's changed_ list, and SerializeDelta writes the behaviours that have dirty
 * bits. Deserialize stages what it reads and commits afterwards, so a message that fails halfway
 * changes no variable.
 */
#include "engine/net/network_identity.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_client.h"
#include "engine/net/network_server.h"

namespace engine {

NetworkConnection* NetworkIdentity::connectionToClient() const {
  NetworkServer* server = world().TryGet<NetworkServer>();
  return server && ownerConnectionId_ >= 0 ? server->FindConnection(ownerConnectionId_) : nullptr;
}

void NetworkIdentity::Awake() {
  CollectBehaviours();
}

NetworkBehaviour* NetworkIdentity::behaviour(size_t index) const {
  return index < behaviours_.size() ? behaviours_[index].get() : nullptr;
}

// Each behaviour also records this identity in its holders_, which can name several when
// identities are nested. Empty holders are swept out first, and the search keeps a repeated
// collection from adding this one twice.
void NetworkIdentity::CollectBehaviours() {
  behaviours_.clear();
  for (NetworkBehaviour* behaviour : gameObject().GetComponentsInChildren<NetworkBehaviour>(true)) {
    behaviours_.emplace_back(behaviour);
    auto& holders = behaviour->holders_;
    std::erase_if(holders, [](const Ref<NetworkIdentity>& holder) { return !holder; });
    if (std::find(holders.begin(), holders.end(), this) == holders.end()) {
      holders.emplace_back(this);
    }
  }
}

void NetworkIdentity::MarkDirty() {
  // A netId_ of 0 means not spawned. While queuedForSend_ is set, further changes add no second
  // entry to the list.
  if (queuedForSend_ || !isServer_ || netId_ == 0) return;
  if (NetworkServer* server = world().TryGet<NetworkServer>()) {
    queuedForSend_ = true;
    server->changed_.emplace_back(this);
  }
}

bool RefuseLateBehaviour(Component& component) {
  auto* behaviour = dynamic_cast<NetworkBehaviour*>(&component);
  if (!behaviour || behaviour->destroyRequested()) return false;
  NetworkIdentity* identity = behaviour->GetComponentInParent<NetworkIdentity>(true);
  if (!identity || identity->netId() == 0) return false;
  component.world().log().Error("A networked component can't be added to '" + component.name() +
                                "' after '" + identity->name() + "' was spawned; it was removed");
  component.world().Destroy(component);
  return true;
}

void NetworkIdentity::ResetNetworkState() {
  netId_ = 0;
  ownerConnectionId_ = -1;
  isServer_ = isClient_ = isLocalPlayer_ = isOwned_ = false;
}

void NetworkIdentity::SetOwner(int connectionId, bool ownedHere) {
  // Both fields are set before the behaviours are told, because their handlers may ask who owns
  // the object.
  ownerConnectionId_ = connectionId;
  isOwned_ = ownedHere;
  ForEachBehaviour([](NetworkBehaviour& behaviour) { behaviour.OnAuthorityChanged(); });
}

// Every slot says whether it carries state: a behaviour destroyed alone leaves its slot empty
// here while a late joiner's fresh copy still has one there.
void NetworkIdentity::SerializeFull(NetworkWriter& writer) const {
  for (const Ref<NetworkBehaviour>& behaviour : behaviours_) {
    writer.WriteBool(static_cast<bool>(behaviour));
    if (behaviour) behaviour->SerializeFull(writer);
  }
}

bool NetworkIdentity::SerializeDelta(NetworkWriter& writer) const {
  // Bit i stands for slot i: with slots 0 and 2 dirty the mask is 5, and their deltas follow in
  // that order. With no bit set nothing is written.
  uint64_t dirty = 0;
  for (size_t i = 0; i < behaviours_.size() && i < 64; ++i) {
    const NetworkBehaviour* behaviour = behaviours_[i].get();
    if (behaviour && behaviour->syncVarDirtyBits() != 0) dirty |= uint64_t{1} << i;
  }
  if (dirty == 0) return false;
  writer.WritePackedUInt64(dirty);
  for (size_t i = 0; i < behaviours_.size() && i < 64; ++i) {
    if (dirty & (uint64_t{1} << i)) behaviours_[i]->SerializeDelta(writer);
  }
  return true;
}

void NetworkIdentity::Deserialize(NetworkReader& reader, bool full) {
  try {
    if (full) {
      for (Ref<NetworkBehaviour>& behaviour : behaviours_) {
        if (!reader.ReadBool()) continue;  // gone on the server; this copy keeps its own
        // No length precedes a slot's state, so without the behaviour to read it the next slot
        // can't be found.
        if (!behaviour) throw NetworkReadError("state for a missing component");
        behaviour->Stage(reader, true);
      }
    } else {
      uint64_t dirty = reader.ReadPackedUInt64();
      // The shift ends the loop after the highest set bit: for mask 5 slots 0 and 2 are staged and
      // i = 3 stops. Testing i < 64 first keeps the shift within the type's width.
      for (size_t i = 0; i < 64 && (dirty >> i) != 0; ++i) {
        if (!(dirty & (uint64_t{1} << i))) continue;
        NetworkBehaviour* target = behaviour(i);
        if (!target) throw NetworkReadError("state for a missing component");
        target->Stage(reader, false);
      }
    }
  } catch (const NetworkReadError&) {
    for (Ref<NetworkBehaviour>& behaviour : behaviours_) {
      if (behaviour) behaviour->Discard();
    }
    throw;
  }
  for (Ref<NetworkBehaviour>& behaviour : behaviours_) {
    if (behaviour) behaviour->Commit();
  }
}

bool NetworkIdentity::dirty() const {
  for (const Ref<NetworkBehaviour>& behaviour : behaviours_) {
    if (behaviour && behaviour->syncVarDirtyBits() != 0) return true;
  }
  return false;
}

void NetworkIdentity::ClearDirtyBits() {
  for (Ref<NetworkBehaviour>& behaviour : behaviours_) {
    if (behaviour) behaviour->ClearSyncVarDirtyBits();
  }
}

}  // namespace engine
