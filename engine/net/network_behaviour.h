#pragma once

#include <cstdint>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/net/call_limits.h"
#include "engine/net/net_serialize.h"

namespace engine {

class NetworkIdentity;

/// Base of networked components: synchronised variables with change bits, and the
/// commands and calls of remote_call.h.
///
/// Synchronised variables are numbered in declaration order, base class first (the order
/// in which C++ builds members); the n-th has change bit 2^(n-1). A delta is written class
/// level by class level: every level that declares variables writes the whole mask, then
/// its own variables whose bits are set.
class NetworkBehaviour : public Component {
 public:
  template <class T>
  class SyncVar;

  NetworkIdentity* netIdentity() const;
  uint32_t netId() const;
  bool isServer() const;
  bool isClient() const;
  bool isLocalPlayer() const;
  bool isOwned() const;

  /// Called once the object is spawned on the server, on a client, and for the local player.
  virtual void OnStartServer() {}
  virtual void OnStartClient() {}
  virtual void OnStartLocalPlayer() {}
  /// Called when the server hands the object to a client or takes it back: on the server,
  /// and on the clients that gained or lost it.
  virtual void OnAuthorityChanged() {}

  uint64_t syncVarDirtyBits() const { return dirtyBits_; }
  void ClearSyncVarDirtyBits() { dirtyBits_ = 0; }
  int syncVarCount() const { return static_cast<int>(slots_.size()); }

  /// Every variable in order, no mask.
  void SerializeFull(NetworkWriter& writer) const;
  /// Per class level: the whole mask (packed u64), then that level's set variables.
  void SerializeDelta(NetworkWriter& writer) const;
  /// Reads values into staging; Commit applies them through the setters.
  void Stage(NetworkReader& reader, bool full);
  void Commit();
  /// Forgets staged values of a message that failed to decode.
  void Discard();

 protected:
  class SyncVarSlot {
   public:
    virtual ~SyncVarSlot() = default;
    virtual void Write(NetworkWriter& writer) const = 0;
    virtual void Stage(NetworkReader& reader) = 0;
    virtual void Commit() = 0;
    virtual void Discard() = 0;
  };

 private:
  struct Level {
    std::type_index type;
    int first;
    int count;
  };

  friend class NetworkIdentity;
  int ReserveBit(SyncVarSlot& slot, std::type_index level);
  /// Sets the bit and tells the identities that hold this behaviour.
  void SetDirtyBit(int bit);

  std::vector<SyncVarSlot*> slots_;
  std::vector<Level> levels_;
  uint64_t dirtyBits_ = 0;
  mutable Ref<NetworkIdentity> identity_;
  // The identities whose behaviour lists include this one (its own, and any above it).
  std::vector<Ref<NetworkIdentity>> holders_;
};

/// A synchronised variable; declare it as `SyncVar<bool> active{this};`, or with the limit a
/// received value keeps to, `SyncVar<Vec3> spawn{this, {}, kWorldCoordinate};` (by default
/// any finite number, any text up to the string cap). A received value beyond it refuses the
/// whole message (NetworkRefusal) before anything of it is applied.
/// Writing an equal value does nothing; a different one stores it, sets the change bit and
/// signals the behaviour (World::Signal), on the server and on the clients alike.
template <class T>
class NetworkBehaviour::SyncVar final : public NetworkBehaviour::SyncVarSlot {
 public:
  template <class Owner>
  explicit SyncVar(Owner* owner, T initial = T{}, Limit<T> limit = {})
      : owner_(static_cast<NetworkBehaviour*>(owner)),
        value_(std::move(initial)),
        limit_(std::move(limit)) {
    bit_ = owner_->ReserveBit(*this, std::type_index(typeid(Owner)));
  }
  SyncVar(const SyncVar&) = delete;
  SyncVar& operator=(const SyncVar&) = delete;

  const T& value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like the plain field
  const T* operator->() const { return &value_; }
  SyncVar& operator=(const T& value) {
    Set(value);
    return *this;
  }
  void Set(const T& value) {
    if (value_ == value) return;
    value_ = value;
    owner_->SetDirtyBit(bit_);
  }
  /// This variable's bit in the change mask.
  uint64_t changeBit() const { return uint64_t{1} << bit_; }

  void Write(NetworkWriter& writer) const override { NetSerializer<T>::Write(writer, value_); }
  void Stage(NetworkReader& reader) override {
    T received = NetSerializer<T>::Read(reader);
    Require(received, limit_, "a synchronised variable");
    staged_ = std::move(received);
  }
  void Commit() override {
    if (staged_) Set(*std::exchange(staged_, std::nullopt));
  }
  void Discard() override { staged_.reset(); }

 private:
  NetworkBehaviour* owner_;
  T value_;
  Limit<T> limit_;
  std::optional<T> staged_;
  int bit_ = 0;
};

}  // namespace engine
