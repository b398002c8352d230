/*
 * Keeps a component's synchronised variables in order and moves their values to and from messages.
 * Each variable registers itself through ReserveBit as it is built, and a change marks its bit and
 * the identities holding the behaviour. On receipt, Stage reads values aside and Commit applies
 * them; Discard drops them if reading failed, so a bad message changes nothing.
 */
#include "engine/net/network_behaviour.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"

namespace engine {

int NetworkBehaviour::ReserveBit(SyncVarSlot& slot, std::type_index level) {
  if (slots_.size() >= 64) {
    // A class layout fault, found the first time the class is built.
    std::fprintf(stderr, "a networked component declares more than 64 synchronised variables\n");
    std::abort();
  }
  // Base members are built first, so each class's variables lie side by side. Two in the base and
  // three in the derived class give levels with first 0, count 2 and first 2, count 3.
  if (levels_.empty() || levels_.back().type != level) {
    levels_.push_back({level, static_cast<int>(slots_.size()), 0});
  }
  ++levels_.back().count;
  slots_.push_back(&slot);
  return static_cast<int>(slots_.size()) - 1;
}

void NetworkBehaviour::SetDirtyBit(int bit) {
  dirtyBits_ |= uint64_t{1} << bit;
  for (Ref<NetworkIdentity>& holder : holders_) {
    if (holder) holder->MarkDirty();
  }
  if (hasWaiters()) world().Signal(*this);
}

NetworkIdentity* NetworkBehaviour::netIdentity() const {
  // The parents are searched only while no identity is cached, so a call made before one exists
  // does not fix the answer.
  if (NetworkIdentity* identity = identity_.get()) return identity;
  identity_ = GetComponentInParent<NetworkIdentity>(true);
  return identity_.get();
}

uint32_t NetworkBehaviour::netId() const {
  NetworkIdentity* identity = netIdentity();
  return identity ? identity->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isServer();
}
bool NetworkBehaviour::isClient() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isClient();
}
bool NetworkBehaviour::isLocalPlayer() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isLocalPlayer();
}
bool NetworkBehaviour::isOwned() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isOwned();
}

void NetworkBehaviour::SerializeFull(NetworkWriter& writer) const {
  for (const SyncVarSlot* slot : slots_) slot->Write(writer);
}

void NetworkBehaviour::SerializeDelta(NetworkWriter& writer) const {
  for (const Level& level : levels_) {
    // With those two levels and bits 1 and 4 set, the mask is 18: the base writes 18 and variable
    // 1, the derived class 18 and variable 4. The bits stay set until ClearSyncVarDirtyBits.
    writer.WritePackedUInt64(dirtyBits_);
    for (int i = level.first; i < level.first + level.count; ++i) {
      if (dirtyBits_ & (uint64_t{1} << i)) slots_[i]->Write(writer);
    }
  }
}

void NetworkBehaviour::Stage(NetworkReader& reader, bool full) {
  if (full) {
    for (SyncVarSlot* slot : slots_) slot->Stage(reader);
    return;
  }
  for (const Level& level : levels_) {
    uint64_t mask = reader.ReadPackedUInt64();
    for (int i = level.first; i < level.first + level.count; ++i) {
      // Only this level's bits are looked at, in the order SerializeDelta wrote them; skipping one
      // would shift every later read.
      if (mask & (uint64_t{1} << i)) slots_[i]->Stage(reader);
    }
  }
}

void NetworkBehaviour::Commit() {
  for (SyncVarSlot* slot : slots_) slot->Commit();
}

void NetworkBehaviour::Discard() {
  for (SyncVarSlot* slot : slots_) slot->Discard();
}

}  // namespace engine
