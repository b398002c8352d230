/*
 * Runs a session by driving the World's NetworkServer and NetworkClient and reacting to their
 * callbacks. A start finds a transport, installs the callbacks, then listens or connects; a host
 * does the server part first and joins it with its own client. Ready connections come back through
 * onClientReady to get a player, and a lost client connection comes back through onDisconnected to
 * load the offline scene. One manager per World holds the ManagerSlot, and its destruction ends
 * the session.
 */
#include "engine/net/network_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "engine/net/network_connection.h"
#include "engine/net/network_server.h"

namespace engine {

namespace {
struct ManagerSlot {
  Ref<NetworkManager> running;
};
}  // namespace

NetworkManager* NetworkManager::singleton(World& world) {
  return PerWorld<ManagerSlot>::Get(world).running.get();
}

void NetworkManager::Awake() {
  ManagerSlot& slot = PerWorld<ManagerSlot>::Get(world());
  // The first manager keeps the slot. A second one stays out of it and isn't kept across scene
  // loads.
  if (slot.running && slot.running.get() != this) {
    world().log().Warning("A second NetworkManager on '" + gameObject().name + "' is ignored");
    return;
  }
  slot.running = this;
  world().DontDestroyOnLoad(gameObject());
}

void NetworkManager::OnDestroy() {
  ManagerSlot& slot = PerWorld<ManagerSlot>::Get(world());
  // A manager that never got the slot must not end the session of the one that did.
  if (slot.running.get() != this) return;
  if (NetworkClient* client = world().TryGet<NetworkClient>()) {
    // Cleared before Disconnect, so that tearing the manager down doesn't load the offline scene.
    client->onDisconnected = nullptr;
    client->Disconnect();
  }
  if (NetworkServer* server = world().TryGet<NetworkServer>()) server->Stop();
}

Transport* NetworkManager::activeTransport() const {
  if (transport) return transport.get();
  return GetComponent<Transport>();
}

NetworkServer& NetworkManager::server() const {
  return world().Get<NetworkServer>();
}
NetworkClient& NetworkManager::client() const {
  return world().Get<NetworkClient>();
}

bool NetworkManager::isNetworkActive() const {
  NetworkServer* server = world().TryGet<NetworkServer>();
  NetworkClient* client = world().TryGet<NetworkClient>();
  return (server && server->active()) || (client && client->active());
}

void NetworkManager::WireServer() {
  // The callbacks can outlive the manager, so they hold a Ref and do nothing once it is gone.
  Ref<NetworkManager> self(this);
  server().onClientReady = [self](NetworkConnection& connection) {
    // A connection that already has an identity gets no second player when it reports ready again.
    // Without a playerPrefab, OnServerAddPlayer isn't called from here, not even an override.
    if (self && self->playerPrefab && !connection.identity()) self->OnServerAddPlayer(connection);
  };
  server().onClientDisconnected = [self](const NetworkConnection& connection) {
    if (self) self->OnServerDisconnect(connection);
  };
}

void NetworkManager::WireClient() {
  Ref<NetworkManager> self(this);
  client().onDisconnected = [self] {
    if (self) self->OnClientDisconnect();
  };
}

void NetworkManager::OnClientDisconnect() {
  LoadOfflineScene();
}

void NetworkManager::LoadOfflineScene() {
  if (!offlineScene.empty()) world().scenes().LoadScene(offlineScene);
}

bool NetworkManager::StartServer() {
  Transport* active = activeTransport();
  if (!active) {
    world().log().Error("NetworkManager on '" + gameObject().name + "' has no transport");
    return false;
  }
  // The server must exist before the client so it receives first in every frame.
  WireServer();
  // The callbacks are in place before listening starts, and the online scene is loaded only after
  // listening has succeeded.
  if (!server().Listen(*active)) return false;
  if (!onlineScene.empty()) server().ChangeScene(onlineScene);
  return true;
}

bool NetworkManager::StartHost() {
  if (!StartServer()) return false;
  WireClient();
  client().ConnectHost(server());
  return true;
}

bool NetworkManager::StartClient() {
  Transport* active = activeTransport();
  if (!active) {
    world().log().Error("NetworkManager on '" + gameObject().name + "' has no transport");
    return false;
  }
  WireClient();
  client().Connect(*active, networkAddress);
  // True means that there was a transport to try, not that the connection stands; its end is
  // reported through onDisconnected.
  return true;
}

void NetworkManager::StopClient() {
  if (NetworkClient* client = world().TryGet<NetworkClient>()) client->Disconnect();
}

void NetworkManager::StopServer() {
  NetworkServer* server = world().TryGet<NetworkServer>();
  // Without this check, stopping a server that isn't running would still load the offline scene.
  if (!server || !server->active()) return;
  server->Stop();
  LoadOfflineScene();
}

void NetworkManager::StopHost() {
  StopClient();
  StopServer();
}

void NetworkManager::ServerChangeScene(const std::string& sceneName) {
  server().ChangeScene(sceneName);
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
  // Dereferences playerPrefab, so a direct caller must have set it; the onClientReady callback
  // checks it first.
  GameObject& player = world().Instantiate(*playerPrefab);
  server().AddPlayerForConnection(connection, player);
}

}  // namespace engine
