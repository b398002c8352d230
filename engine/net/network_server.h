#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/network_connection.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"
#include "engine/net/transport.h"

namespace engine {

class NetworkIdentity;

/// The server side of a peer (per World): connections, spawned objects, commands in,
/// state deltas and calls out. On a host it also holds the host client's local connection.
class NetworkServer final : public WorldSystem,
                            public IdentityLookup,
                            private TransportServerEvents {
 public:
  explicit NetworkServer(World& world) : WorldSystem(SystemPhase::kServer), world_(world) {}
  ~NetworkServer() override;

  /// Starts serving on the transport; the objects of the current scene are spawned.
  bool Listen(Transport& transport);
  /// Tells every client why, closes every connection and forgets the spawned objects.
  void Stop(const std::string& reason = "The host ended the session.");
  bool active() const { return active_; }
  /// Bytes of the frames sent to and received from remote connections.
  uint64_t bytesSent() const { return bytesSent_; }
  uint64_t bytesReceived() const { return bytesReceived_; }

  /// The host's own client; messages to it are handled in its next network receive.
  NetworkConnection& AddLocalConnection();
  NetworkConnection* localConnection() const;

  /// Gives the object a network id and creates it on every ready client.
  void Spawn(GameObject& object, NetworkConnection* owner = nullptr);
  /// Makes the object the connection's player (owned, the local player of that client).
  void AddPlayerForConnection(NetworkConnection& connection, GameObject& player);
  /// Removes the object here and on every client (at the end of the frame).
  void Destroy(GameObject& object);
  /// Hands the object to a connection (nullptr: back to the server). The previous and the
  /// new owner hear of it; the commands of the object are accepted from the new one only.
  void SetAuthority(NetworkIdentity& identity, NetworkConnection* owner);

  /// Loads the scene here and on every client; clients report ready once it is loaded.
  /// The scene document of the scene before is forgotten.
  void ChangeScene(const std::string& sceneName);
  /// The current scene's document (a saved level's file, say): every remote client that has
  /// loaded the scene, or loads it later, gets it before the spawns of the scene's objects,
  /// in chunks of kSceneDocumentChunkBytes, at most kSceneDocumentBytesPerTick a tick.
  void SetSceneDocument(std::vector<uint8_t> document);
  const std::vector<uint8_t>& sceneDocument() const { return sceneDocument_; }
  const std::string& networkSceneName() const { return networkSceneName_; }

  void SendToReady(const NetworkWriter& message);
  void SendTo(NetworkConnection& connection, const NetworkWriter& message);
  void Disconnect(NetworkConnection& connection, const std::string& reason);

  NetworkConnection* FindConnection(int connectionId) const;
  const std::map<int, std::unique_ptr<NetworkConnection>>& connections() const {
    return connections_;
  }
  const std::map<uint32_t, Ref<NetworkIdentity>>& spawned() const { return spawned_; }
  NetworkIdentity* FindIdentity(uint32_t netId) const override;

  /// Seconds a connection has to complete the version handshake before it is closed.
  float handshakeTimeout = 5.0f;
  /// Seconds a shaken-hands connection may stay silent before it is closed and its player
  /// removed. A live client is never silent that long: it pings every
  /// NetworkClient::pingInterval, and a host that stalls reads everything that waited
  /// before it looks at the clock.
  float silenceTimeout = 6.0f;
  /// Malformed messages a shaken-hands connection may send within a second; past it the
  /// connection is dropped. Each kind is logged at most once a second.
  int malformedBudget = 20;
  /// The pace a remote connection may send at. An honest client sends one sync a physics
  /// step, about 50 messages and 5 KiB a second, a tenth of it; its allowance accrues with the
  /// real time between polls, so what waited through a host's stall is still within it. Past
  /// the allowance the connection is dropped before the rest is handled, so a flood costs the
  /// other clients nothing.
  ReceiveRate receiveRate{.messagesPerSecond = 512, .bytesPerSecond = 64 * 1024, .savedSeconds = 3};

  /// Writes the game's description of the current scene after its name in every scene
  /// change, to every client and to each one that joins later; nothing when empty.
  std::function<void(NetworkWriter&)> writeSceneData;
  /// Called when a connection has loaded the scene (the place to give it a player).
  std::function<void(NetworkConnection&)> onClientReady;
  /// Called after a connection went away, with the connection as it was last (its player
  /// object is already being removed); not when the server stops.
  std::function<void(const NetworkConnection&)> onClientDisconnected;

  void OnNetworkReceive() override;
  void OnNetworkSend() override;
  void OnSceneUnloading() override;
  void OnComponentAdded(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

  // The host client's side of the local connection.
  void PushFromLocalClient(std::vector<uint8_t> message) {
    fromLocal_.push_back(std::move(message));
  }
  std::deque<std::vector<uint8_t>>& toLocalClient() { return toLocal_; }

  /// Handles one frame from a connection: every message, a malformed one dropped and logged.
  void HandleFrame(NetworkConnection& connection, std::span<const uint8_t> frame);

 private:
  friend class NetworkIdentity;

  void OnServerConnected(int connectionId) override;
  void OnServerFrame(int connectionId, std::span<const uint8_t> frame) override;
  void OnServerDisconnected(int connectionId) override;

  void HandleMessage(NetworkConnection& connection, std::span<const uint8_t> message);
  /// A message that did not decode or was not expected. Before the handshake the connection
  /// is dropped at once; after it, the fault is counted against the budget.
  void Malformed(NetworkConnection& connection, int kind, const std::string& what);
  /// Spends what a connection sent from its allowance; false, with the connection dropped,
  /// once it is over.
  bool Spend(NetworkConnection& connection, int messages, size_t bytes);
  /// Closes connections without a handshake in time, or silent past silenceTimeout.
  void CloseQuietConnections();
  void MakeRoomForHandshake(int newcomer);
  void HandleHello(NetworkConnection& connection, NetworkReader& reader);
  void HandleCommand(NetworkConnection& connection, NetworkReader& reader, uint8_t type);
  void SetClientReady(NetworkConnection& connection);
  /// Sends what fits this tick of the document to every connection still receiving it; one
  /// that has all of it and has loaded the scene is then made ready.
  void SendSceneDocument();
  void CompleteReady(NetworkConnection& connection);
  NetworkWriter SceneChangeMessage() const;
  void SpawnSceneObjects();
  void WriteSpawn(NetworkWriter& writer, const NetworkIdentity& identity,
                  const NetworkConnection& to) const;
  void SendDeltas();
  void RemoveConnection(int connectionId);
  void SendAuthority(NetworkIdentity& identity, int connectionId, bool owned);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void ForgetSpawned();

  World& world_;
  Transport* transport_ = nullptr;
  bool active_ = false;
  uint64_t bytesSent_ = 0;
  uint64_t bytesReceived_ = 0;
  bool sceneLoaded_ = false;  // set while a scene loads; handled in the next receive
  bool unloading_ = false;
  std::string networkSceneName_;
  std::vector<uint8_t> sceneDocument_;
  uint32_t nextNetId_ = 1;
  std::map<int, std::unique_ptr<NetworkConnection>> connections_;
  std::map<uint32_t, Ref<NetworkIdentity>> spawned_;  // entries leave in OnComponentDestroyed
  // Objects with a changed variable since the last send (NetworkIdentity::MarkDirty), and the
  // list being sent.
  std::vector<Ref<NetworkIdentity>> changed_;
  std::vector<Ref<NetworkIdentity>> sending_;
  std::deque<std::vector<uint8_t>> fromLocal_;
  std::deque<std::vector<uint8_t>> toLocal_;
};

/// For operations that only the server may run: false, with the warning
/// "[Server] function '<signature>' called when server was not active", when no server runs.
bool RequireServer(World& world, const std::string& signature);

}  // namespace engine
