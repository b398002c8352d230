#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/net/transport.h"

namespace engine {

class GameObject;
class NetworkClient;
class NetworkConnection;
class NetworkServer;
struct Prefab;

/// Starts and stops a session on this peer: host (server plus its own client), server or
/// client. Lives on a session object that survives scene loads; one per World.
class NetworkManager : public Component {
 public:
  /// Where StartClient connects (the port is the transport's).
  std::string networkAddress = "localhost";
  /// Loaded when a host or server starts.
  std::string onlineScene;
  /// Loaded when the session ends on this peer, also when the host goes away.
  std::string offlineScene;
  /// The template of the one player object each ready connection gets.
  const Prefab* playerPrefab = nullptr;
  /// Empty: the Transport component on this object.
  Ref<Transport> transport;

  /// The running manager of the World, or nullptr.
  static NetworkManager* singleton(World& world);

  bool StartHost();
  bool StartServer();
  bool StartClient();
  void StopHost();
  void StopServer();
  void StopClient();
  bool isNetworkActive() const;

  /// The server loads the scene; every client loads it and reports ready, then gets every
  /// object's full state and its player object.
  void ServerChangeScene(const std::string& sceneName);

  Transport* activeTransport() const;
  NetworkServer& server() const;
  NetworkClient& client() const;

  /// Makes the connection's player object; the default instantiates `playerPrefab`.
  virtual void OnServerAddPlayer(NetworkConnection& connection);
  /// A client's connection to this server ended (it left, fell silent or was sent away).
  virtual void OnServerDisconnect(const NetworkConnection& /*connection*/) {}

  void Awake() override;
  void OnDestroy() override;

 protected:
  /// The client's connection ended (refused, lost, sent away or left); loads the offline scene.
  virtual void OnClientDisconnect();
  void LoadOfflineScene();

 private:
  void WireServer();
  void WireClient();
};

}  // namespace engine
