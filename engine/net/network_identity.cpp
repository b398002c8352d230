#include "engine/net/network_identity.h"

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

void NetworkIdentity::OnDestroy() {
  if (NetworkServer* server = world().TryGet<NetworkServer>()) server->OnIdentityDestroyed(*this);
  if (NetworkClient* client = world().TryGet<NetworkClient>()) client->OnIdentityDestroyed(*this);
}

void NetworkIdentity::CollectBehaviours() {
  behaviours_ = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
}

void NetworkIdentity::ResetNetworkState() {
  netId_ = 0;
  ownerConnectionId_ = -1;
  isServer_ = isClient_ = isLocalPlayer_ = isOwned_ = false;
}

void NetworkIdentity::SerializeFull(NetworkWriter& writer) const {
  for (const NetworkBehaviour* behaviour : behaviours_) behaviour->SerializeFull(writer);
}

bool NetworkIdentity::SerializeDelta(NetworkWriter& writer) const {
  uint64_t dirty = 0;
  for (size_t i = 0; i < behaviours_.size() && i < 64; ++i) {
    if (behaviours_[i]->syncVarDirtyBits() != 0) dirty |= uint64_t{1} << i;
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
      for (NetworkBehaviour* behaviour : behaviours_) behaviour->Stage(reader, true);
    } else {
      uint64_t dirty = reader.ReadPackedUInt64();
      for (size_t i = 0; i < 64 && (dirty >> i) != 0; ++i) {
        if (!(dirty & (uint64_t{1} << i))) continue;
        if (i >= behaviours_.size()) throw NetworkReadError("state for a missing component");
        behaviours_[i]->Stage(reader, false);
      }
    }
  } catch (const NetworkReadError&) {
    for (NetworkBehaviour* behaviour : behaviours_) behaviour->Discard();
    throw;
  }
  for (NetworkBehaviour* behaviour : behaviours_) behaviour->Commit();
}

bool NetworkIdentity::dirty() const {
  for (const NetworkBehaviour* behaviour : behaviours_) {
    if (behaviour->syncVarDirtyBits() != 0) return true;
  }
  return false;
}

void NetworkIdentity::ClearDirtyBits() {
  for (NetworkBehaviour* behaviour : behaviours_) behaviour->ClearSyncVarDirtyBits();
}

}  // namespace engine
