#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/net/tcp_transport.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/session/network_discovery.h"
#include "game/session/vendle_network_manager.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// One game as a player starts it: its own World and data folder, booted to the title
/// screen, with its session on loopback ports the system picks.
struct GamePeer {
  TempFolder data;
  std::unique_ptr<engine::World> world;

  GamePeer(const std::string& name, const std::string& nickname) {
    engine::WorldSettings settings = Quiet();
    settings.dataFolder = data.path();
    settings.logPrefix = "[" + name + "] ";
    world = std::make_unique<engine::World>(settings);
    engine::World::Scope scope(*world);
    content::Install(*world);
    if (!nickname.empty()) vendle::Player::SetMyNickname(*world, nickname);
    world->scenes().LoadScene(content::kBootScene);
    world->Tick(1.0f / 60);  // the session object starts and asks for the menu
    manager().GetComponent<engine::TcpTransport>()->port = 0;
    manager().discovery->port = 0;  // a host advertises on a free port; nobody searches
  }

  vendle::VendleNetworkManager& manager() {
    engine::World::Scope scope(*world);
    return *dynamic_cast<vendle::VendleNetworkManager*>(engine::NetworkManager::singleton(*world));
  }
  int boundPort() { return manager().GetComponent<engine::TcpTransport>()->boundPort(); }
  const std::string& scene() const { return world->scenes().activeScene().name; }
  template <class T>
  T* Find() {
    engine::World::Scope scope(*world);
    return world->FindObjectOfType<T>(true);
  }
  vendle::Player* local() {
    engine::World::Scope scope(*world);
    return vendle::Player::Local(*world);
  }
  int bodies() {
    engine::World::Scope scope(*world);
    int count = 0;
    for (vendle::Player* player : world->FindObjectsOfType<vendle::Player>())
      count += player->HasBody();
    return count;
  }
  float timeScale() const { return world->time().timeScale; }
  /// Runs `action` with this peer's World current, as a button press does.
  void Do(const std::function<void()>& action) {
    engine::World::Scope scope(*world);
    action();
  }
};

/// Several games on one machine, ticked in turn.
class FrontDoor {
 public:
  GamePeer& Add(const std::string& name, const std::string& nickname) {
    peers_.push_back(std::make_unique<GamePeer>(name, nickname));
    return *peers_.back();
  }

  /// Ticks every peer that is not stopped.
  void Tick() {
    for (auto& peer : peers_) {
      if (!stopped_.contains(peer.get())) peer->world->Tick(1.0f / 60);
    }
  }

  /// A stopped peer is no longer ticked, as a hung or suspended process: its sockets stay
  /// open and nobody reads or writes them.
  void Stop(GamePeer& peer) { stopped_.insert(&peer); }

  /// Ticks every peer until `done` holds or `seconds` of game time have passed (loopback
  /// sockets get the processor between frames).
  bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      Tick();
      std::this_thread::yield();
    }
    return done();
  }

  void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }

  /// Every peer has loaded `scene` and sees `bodies` players with a body.
  bool AllIn(const std::string& scene, int bodies) {
    for (auto& peer : peers_) {
      if (peer->scene() != scene || peer->bodies() != bodies) return false;
    }
    return true;
  }

  /// The first peer hosts `level`; the others join it; all reach the lobby.
  bool HostAndJoin(const vendle::LevelInfo& level) {
    GamePeer& host = *peers_.front();
    if (!RunUntil([&] { return host.scene() == content::kMenuScene; })) return false;
    bool hosted = false;
    host.Do([&] { hosted = host.manager().HostLevel(level); });
    if (!hosted) return false;
    for (size_t i = 1; i < peers_.size(); ++i) {
      GamePeer& client = *peers_[i];
      client.Do([&] { client.manager().Join("127.0.0.1", host.boundPort()); });
    }
    return RunUntil([&] {
      for (auto& peer : peers_) {
        if (peer->scene() != content::kLobbyScene) return false;
      }
      return host.Find<vendle::Player>() &&
             host.world->FindObjectsOfType<vendle::Player>().size() == peers_.size();
    });
  }

  GamePeer& operator[](size_t index) { return *peers_[index]; }
  size_t size() const { return peers_.size(); }

 private:
  std::vector<std::unique_ptr<GamePeer>> peers_;
  std::set<GamePeer*> stopped_;
};

}  // namespace testing_support
