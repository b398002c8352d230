#pragma once

#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/net/network_manager.h"
#include "game/common/level_info.h"

namespace vendle {

class NetworkDiscovery;

/// The game's session object: the network manager that opens the menu when the game starts
/// and gives every screen its discovery component. It also keeps the last session failure
/// for the title screen to show.
class VendleNetworkManager final : public engine::NetworkManager {
 public:
  engine::Ref<NetworkDiscovery> discovery;
  /// The main menu's scene name.
  std::string menuScene;
  /// What went wrong with the last session and what to do about it; empty when nothing did.
  std::string failure;
  /// A dedicated host runs the server only: its own connection gets no player, so no figure.
  bool serverOnly = false;

  /// The running network manager as the game's, or nullptr (with a logged error) when the
  /// running one is of another type or none runs.
  static VendleNetworkManager* Instance(engine::World& world);
  /// The running manager's discovery component, or nullptr (see Instance).
  static NetworkDiscovery* Discovery(engine::World& world);

  /// Makes `level` the current level (a saved level's scene with its display name), starts
  /// the host and advertises it; false (with `failure` set) when the host cannot listen.
  bool HostLevel(const LevelInfo& level, const std::string& customLevelName = {});
  /// Connects to a host over TCP and remembers the address among the recent ones.
  void Join(const std::string& address, int port);
  /// Leaves the session on purpose: a host stops its server, a client disconnects.
  void Leave();
  /// A join is under way or its session is running on this client.
  bool joining() const { return joining_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void OnClientDisconnect() override;
  void OnServerAddPlayer(engine::NetworkConnection& connection) override;
  /// Tells every peer that the connection's player left, or was lost when it fell silent.
  void OnServerDisconnect(const engine::NetworkConnection& connection) override;

 private:
  std::string DisconnectMessage() const;
  /// Tells every peer of each client's player whose name has arrived, once a session.
  void AnnounceNewPlayers();

  bool joining_ = false;
  bool connected_ = false;
  bool hosting_ = false;
  std::string joinTarget_;
  /// Server: the nickname of every client announced, by connection.
  std::map<int, std::string> announced_;
};

}  // namespace vendle
