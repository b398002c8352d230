#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/net/placement.h"

namespace engine {

class NetworkBehaviour;
class NetworkConnection;
class NetworkReader;
class NetworkWriter;
class World;
class NetworkIdentity;

/// Numbers the unspawned networked objects of the loaded scene in hierarchy order (every
/// peer builds a scene the same way, so the numbers agree). Returns them by scene id.
std::map<uint64_t, NetworkIdentity*> AssignSceneIds(World& world);

/// Marks an object as networked: its network id, where it came from (a scene id for objects
/// of a scene, numbered in hierarchy order after a load; else the asset id, the template
/// path) and who owns it.
class NetworkIdentity final : public Component {
 public:
  uint32_t netId() const { return netId_; }
  uint64_t sceneId() const { return sceneId_; }
  const std::string& assetId() const { return assetId_; }

  /// Set before the spawn of a template copy placed with its own scale, body or tint.
  std::optional<Placement> placement;

  bool isServer() const { return isServer_; }
  bool isClient() const { return isClient_; }
  /// The player object of this peer's own client.
  bool isLocalPlayer() const { return isLocalPlayer_; }
  /// Owned by this peer's own client.
  bool isOwned() const { return isOwned_; }
  /// On the server: the connection that owns the object, or nullptr.
  NetworkConnection* connectionToClient() const;

  /// The networked behaviours of the object and its children, in hierarchy order, as they
  /// were when the object was spawned. A slot of a behaviour destroyed since reads empty, so
  /// the indices stay those every peer agreed on.
  const std::vector<Ref<NetworkBehaviour>>& behaviours() const { return behaviours_; }
  /// The behaviour at an index, or null when there is none (any more).
  NetworkBehaviour* behaviour(size_t index) const;
  /// Runs `call` for every behaviour still there, stopping if the object is freed meanwhile.
  template <class F>
  void ForEachBehaviour(F&& call);

  void Awake() override;

  /// Full state (for every slot a presence flag, then every variable of a behaviour still
  /// there) or delta of the dirty behaviours.
  void SerializeFull(NetworkWriter& writer) const;
  bool SerializeDelta(NetworkWriter& writer) const;
  /// Reads the whole state first and applies it only when all of it decoded.
  void Deserialize(NetworkReader& reader, bool full);
  void ClearDirtyBits();
  /// Some behaviour has a changed variable.
  bool dirty() const;

 private:
  friend class NetworkServer;
  friend class NetworkClient;
  friend class NetworkBehaviour;
  friend std::map<uint64_t, NetworkIdentity*> AssignSceneIds(World& world);

  void CollectBehaviours();
  void ResetNetworkState();
  /// A server decision or its news on a client: tells the behaviours.
  void SetOwner(int connectionId, bool ownedHere);
  /// A behaviour's variable changed: a spawned server object joins the server's send list.
  void MarkDirty();

  uint32_t netId_ = 0;
  uint64_t sceneId_ = 0;
  std::string assetId_;
  int ownerConnectionId_ = -1;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool isOwned_ = false;
  bool queuedForSend_ = false;  // on the server's list of changed objects
  std::vector<Ref<NetworkBehaviour>> behaviours_;
};

template <class F>
void NetworkIdentity::ForEachBehaviour(F&& call) {
  Ref<NetworkIdentity> alive(this);
  for (size_t i = 0; i < behaviours_.size() && alive; ++i) {
    if (NetworkBehaviour* behaviour = behaviours_[i].get()) call(*behaviour);
  }
}

/// Refuses a networked behaviour added below an object that is already spawned (its index
/// would differ between peers): logs an error and destroys it. True when it was refused.
bool RefuseLateBehaviour(Component& component);

}  // namespace engine
