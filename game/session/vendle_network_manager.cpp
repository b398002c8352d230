/*
 * Runs a session from the menu to its end: HostLevel or Join starts it, Update watches it, and
 * Leave or a disconnection finishes it. The flags joining_, connected_ and hosting_ record where
 * the session stands and decide what the player reads in failure. While hosting, Update announces
 * clients whose nickname has arrived, and announced_ carries their names over to
 * OnServerDisconnect for the parting notice.
 */
#include "game/session/vendle_network_manager.h"

#include "engine/net/network_connection.h"

#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "engine/net/network_server.h"
#include "engine/net/tcp_transport.h"
#include "engine/render/rich_text.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/session/custom_level_loader.h"
#include "game/session/network_discovery.h"
#include "game/session/server_address.h"
#include "game/session/session_notices.h"

namespace vendle {

VendleNetworkManager* VendleNetworkManager::Instance(engine::World& world) {
  engine::NetworkManager* running = engine::NetworkManager::singleton(world);
  auto* manager = dynamic_cast<VendleNetworkManager*>(running);
  if (!manager) {
    world.log().Error(running ? "The running network manager is not a VendleNetworkManager"
                              : "No network manager is running");
  }
  return manager;
}

NetworkDiscovery* VendleNetworkManager::Discovery(engine::World& world) {
  VendleNetworkManager* manager = Instance(world);
  return manager ? manager->discovery.get() : nullptr;
}

void VendleNetworkManager::Awake() {
  NetworkManager::Awake();
  ReceiveCustomLevels(world());
}

void VendleNetworkManager::Start() {
  if (!menuScene.empty()) world().scenes().LoadScene(menuScene);
}

void VendleNetworkManager::OnServerAddPlayer(engine::NetworkConnection& connection) {
  if (serverOnly && connection.isLocal()) return;
  NetworkManager::OnServerAddPlayer(connection);
}

void VendleNetworkManager::OnServerDisconnect(const engine::NetworkConnection& connection) {
  // A client that left before its nickname arrived was never announced, so its leaving goes
  // unmentioned too.
  auto found = announced_.find(connection.connectionId());
  if (found == announced_.end()) return;
  SessionNotices::Tell(world(), connection.timedOut() ? PlayerNews::kLost : PlayerNews::kLeft,
                       found->second);
  announced_.erase(found);
}

void VendleNetworkManager::AnnounceNewPlayers() {
  for (const engine::Ref<Player>& player : Player::Players(world())) {
    if (!player || !player->nickname->has_value()) continue;
    engine::NetworkConnection* connection = player->netIdentity()->connectionToClient();
    if (!connection || connection->isLocal()) continue;
    // emplace does nothing for a connection already in the map, so repeating this every frame
    // announces each client once.
    if (announced_.emplace(connection->connectionId(), player->nickname->value()).second) {
      SessionNotices::Tell(world(), PlayerNews::kJoined, player->nickname->value());
    }
  }
}

void VendleNetworkManager::Update() {
  // Stays set after the connection drops, which lets DisconnectMessage tell a lost session from a
  // failed attempt; Join resets it.
  if (joining_ && client().isConnected()) connected_ = true;
  if (hosting_) AnnounceNewPlayers();
}

bool VendleNetworkManager::HostLevel(const LevelInfo& level, const std::string& customLevelName) {
  LevelManager::SetLevel(world(), level);
  if (LevelManager* manager = LevelManager::Instance(world())) {
    // The default empty name also clears one left by an earlier saved level.
    manager->customLevelName = customLevelName;
  }
  failure.clear();
  if (!StartHost()) {
    auto* tcp = GetComponent<engine::TcpTransport>();
    std::string port = tcp ? std::to_string(tcp->port) : std::string("?");
    failure = "Could not host: port " + port +
              " is already in use. Close the other program or game on that port and try again.";
    return false;
  }
  hosting_ = true;
  announced_.clear();
  if (discovery) {
    discovery->StartDiscovery();
    discovery->AdvertiseServer();
  }
  return true;
}

void VendleNetworkManager::Join(const std::string& address, int port) {
  auto* tcp = GetComponent<engine::TcpTransport>();
  if (!tcp || port < 1 || port > 65535) {
    world().log().Error("Cannot join " + address + ":" + std::to_string(port));
    return;
  }
  // The range check above makes this cast lossless.
  tcp->port = static_cast<uint16_t>(port);
  networkAddress = address;
  failure.clear();
  // Set before StartClient, so a disconnection during that call is already reported as a failed
  // join.
  joining_ = true;
  connected_ = false;
  joinTarget_ = address + ":" + std::to_string(port);
  RememberServer(world().prefs(), {address, port});
  StartClient();
}

void VendleNetworkManager::Leave() {
  if (hosting_) {
    hosting_ = false;
    StopHost();
    return;
  }
  // Cleared before StopClient, so that OnClientDisconnect does not report leaving on purpose as a
  // failure.
  joining_ = false;
  StopClient();
}

std::string VendleNetworkManager::DisconnectMessage() const {
  // Escaped so that markup in the reason shows as plain characters wherever the message is drawn
  // as rich text.
  const std::string reason = engine::EscapeRichText(client().disconnectReason());
  // rfind with position 0 matches only at the start of the text.
  if (reason.rfind("Version mismatch", 0) == 0) {
    return reason + " Both players need the same version of Vendle: update the older one.";
  }
  if (!reason.empty()) return reason + " Join another game or host your own.";
  if (!connected_) {
    return "Could not connect to " + engine::EscapeRichText(joinTarget_) +
           ". Check the address, and that the host is still running and reachable.";
  }
  return "Lost connection to the host. Check the network, then join again.";
}

void VendleNetworkManager::OnClientDisconnect() {
  // Must read joining_ before it is cleared; the scene loads last so that failure is ready for it.
  if (joining_) failure = DisconnectMessage();
  joining_ = false;
  hosting_ = false;
  LoadOfflineScene();
}

}  // namespace vendle
