#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/malformed_tally.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"
#include "engine/net/placement.h"
#include "engine/net/transport.h"

namespace engine {

class GameObject;
class NetworkIdentity;
class NetworkServer;

/// The client side of a peer (per World): the connection to the server, the local copies
/// of spawned objects, calls in and commands out, and the round-trip time.
class NetworkClient final : public WorldSystem,
                            public IdentityLookup,
                            private TransportClientEvents {
 public:
  explicit NetworkClient(World& world)
      : WorldSystem(SystemPhase::kClient), world_(world), batch_(SIZE_MAX) {}
  ~NetworkClient() override;

  /// Connects over the transport; the handshake follows once connected.
  void Connect(Transport& transport, const std::string& address);
  /// The host's own client, over the in-process local connection.
  void ConnectHost(NetworkServer& server);
  /// Leaves the session; the local copies of spawned templates are removed.
  void Disconnect();

  /// Connecting or connected.
  bool active() const { return state_ != State::kIdle; }
  bool isConnected() const { return state_ == State::kConnected; }
  bool isHost() const { return host_ != nullptr; }
  bool ready() const { return ready_; }
  /// Why the server sent this client away (empty when it did not).
  const std::string& disconnectReason() const { return disconnectReason_; }
  /// Smoothed round-trip time to the server in seconds (0 until measured).
  double rtt() const { return rtt_; }
  /// Bytes of the frames this client sent and received over its transport.
  uint64_t bytesSent() const { return bytesSent_; }
  uint64_t bytesReceived() const { return bytesReceived_; }
  /// Seconds between pings (of unscaled game time). The server answers each, so the pings
  /// are the heartbeat both ways while nothing else travels.
  float pingInterval = 2.0f;
  /// Seconds without a frame from the server after which the connection counts as lost: a
  /// host killed without a goodbye, stopped, or cut off may send nothing at all.
  float silenceTimeout = 6.0f;

  /// What the server sent that this client dropped or refused, since it last connected.
  const MalformedTally& malformed() const { return malformed_; }

  void Send(const NetworkWriter& message);
  NetworkIdentity* FindIdentity(uint32_t netId) const override;
  const std::map<uint32_t, Ref<NetworkIdentity>>& spawned() const { return spawned_; }

  std::function<void()> onConnected;
  /// Reads the scene data the server wrote after a scene's name (see
  /// NetworkServer::writeSceneData), before that scene loads here. A read past its end is
  /// logged and the scene loads all the same.
  std::function<void(NetworkReader&)> onSceneData;
  /// Tints a template copy the server placed with a tint (the engine knows no sprite).
  std::function<void(GameObject&, const Tint&)> applyTint;
  /// Largest scene document accepted from the server, in bytes; a larger one is refused.
  size_t maxSceneDocumentBytes = 4u << 20;
  /// The current scene's document, once all of it has arrived (see
  /// NetworkServer::SetSceneDocument). Comes before the spawns of the scene's objects.
  std::function<void(std::span<const uint8_t>)> onSceneDocument;
  /// A document the server sent was refused (too large, or its chunks did not fit together);
  /// the reason is for the player.
  std::function<void(const std::string&)> onSceneDocumentRefused;
  /// Called once the connection has ended, whoever ended it.
  std::function<void()> onDisconnected;

  void OnNetworkReceive() override;
  void OnNetworkSend() override;
  void OnSceneUnloading() override;
  void OnComponentAdded(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

  /// Handles one frame from the server.
  void HandleFrame(std::span<const uint8_t> frame);

 private:
  enum class State { kIdle, kConnecting, kConnected };

  void OnClientConnected() override;
  void OnClientFrame(std::span<const uint8_t> frame) override;
  void OnClientDisconnected() override;

  void HandleMessage(std::span<const uint8_t> message);
  /// Drops a message of `kind` from the server; logged once per kind a second.
  void Malformed(int kind, const std::string& what);
  void HandleSceneChange(NetworkReader& reader);
  struct SpawnHeader {
    uint32_t netId = 0;
    uint8_t flags = 0;
    uint64_t sceneId = 0;
    std::string assetId;
    Vec3 position;
    float rotation = 0;
    std::optional<Placement> placement;
  };
  void HandleSpawn(NetworkReader& reader);
  NetworkIdentity* SpawnSceneObject(NetworkReader& reader, const SpawnHeader& spawn);
  NetworkIdentity* SpawnTemplateCopy(NetworkReader& reader, const SpawnHeader& spawn);
  void Place(NetworkIdentity& identity, const Placement& placement);
  void HandleDestroy(NetworkReader& reader);
  void HandleState(NetworkReader& reader);
  void HandleAuthority(NetworkReader& reader);
  void HandleCall(NetworkReader& reader, uint8_t type);
  void HandlePong(NetworkReader& reader);
  void HandleSceneDocument(NetworkReader& reader);
  void RefuseSceneDocument(const std::string& why);
  void PrepareSceneAndReady();
  /// Leaves a server that has been silent past silenceTimeout.
  void CheckSilence();
  void Finish();

  World& world_;
  Transport* transport_ = nullptr;
  NetworkServer* host_ = nullptr;
  State state_ = State::kIdle;
  bool ready_ = false;
  bool awaitingScene_ = false;
  bool sceneLoaded_ = false;
  std::string disconnectReason_;
  FrameBatcher batch_;
  MalformedTally malformed_;
  std::map<uint32_t, Ref<NetworkIdentity>> spawned_;
  std::map<uint64_t, Ref<NetworkIdentity>> sceneObjects_;
  // The scene document as far as it has come, its announced size, and whether the one under
  // way was refused (its later chunks are then dropped unread).
  std::vector<uint8_t> document_;
  size_t documentSize_ = 0;
  bool documentRefused_ = false;
  double rtt_ = 0;
  uint64_t bytesSent_ = 0;
  uint64_t bytesReceived_ = 0;
  double nextPingAt_ = 0;  // unscaled game time
  double lastHeardAt_ = 0;  // unscaled game time of the last frame from the server
};

}  // namespace engine
