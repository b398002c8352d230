#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/player/player_template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/tcp_transport.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// One peer of a test session: its World (with the game's content, its own data folder and
/// nickname) and the session object with the network manager.
struct Peer {
  TempFolder data;
  std::unique_ptr<engine::World> world;
  engine::NetworkManager* manager = nullptr;
  engine::TcpTransport* tcp = nullptr;

  Peer(const std::string& name, const std::string& nickname, engine::MemoryNetwork* memory,
       const vendle::LevelInfo& level) {
    engine::WorldSettings settings = Quiet();
    settings.dataFolder = data.path();
    settings.logPrefix = "[" + name + "] ";
    world = std::make_unique<engine::World>(settings);
    engine::World::Scope scope(*world);
    content::Install(*world);
    if (!nickname.empty()) vendle::Player::SetMyNickname(*world, nickname);  // "": none stored
    content::EnsureLevelManager(*world);
    vendle::LevelManager::SetLevel(*world, level);
    world->Build([&] {
      engine::GameObject& session = world->CreateObject("Network Manager");
      if (memory) {
        session.AddComponent<engine::MemoryTransport>().network = memory;
      } else {
        tcp = &session.AddComponent<engine::TcpTransport>();
        tcp->port = 0;
      }
      manager = &session.AddComponent<engine::NetworkManager>();
      manager->playerPrefab = world->resources().Load(content::kPlayerPrefab);
      manager->onlineScene = level.name;
      manager->networkAddress = memory ? "memory" : "127.0.0.1";
    });
  }

  engine::Input& input() { return world->Get<engine::Input>(); }

  /// This peer's copy of the player whose local player lives on `owner`.
  vendle::Player* CopyOf(Peer& owner) {
    vendle::Player* theirs = owner.local();
    if (!theirs) return nullptr;
    uint32_t id = theirs->netId();
    engine::World::Scope scope(*world);
    for (vendle::Player* player : world->FindObjectsOfType<vendle::Player>()) {
      if (player->netId() == id) return player;
    }
    return nullptr;
  }
  vendle::Player* local() {
    engine::World::Scope scope(*world);
    return vendle::Player::Local(*world);
  }
  int playerCount() { return static_cast<int>(world->FindObjectsOfType<vendle::Player>().size()); }
};

/// A host and its clients over the in-memory transport or loopback TCP, ticked in turn.
class Session {
 public:
  explicit Session(bool overTcp = false,
                   vendle::LevelInfo level = {content::kSandboxArena, false, false})
      : overTcp_(overTcp), level_(std::move(level)) {}

  Peer& StartHost(const std::string& nickname = "Host") {
    peers_.push_back(
        std::make_unique<Peer>("host", nickname, overTcp_ ? nullptr : &memory_, level_));
    Peer& host = *peers_.back();
    engine::World::Scope scope(*host.world);
    host.manager->StartHost();
    return host;
  }

  /// Over TCP, `port` (when not 0) is where the client connects instead of the host's port.
  Peer& Join(const std::string& nickname, uint16_t port = 0) {
    Peer& host = *peers_.front();
    peers_.push_back(std::make_unique<Peer>("client " + std::to_string(peers_.size()), nickname,
                                            overTcp_ ? nullptr : &memory_, level_));
    Peer& client = *peers_.back();
    engine::World::Scope scope(*client.world);
    if (client.tcp) client.tcp->port = port ? port : host.tcp->boundPort();
    client.manager->StartClient();
    return client;
  }

  /// Ticks every peer for `seconds` of 60 Hz frames.
  void Run(float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      for (auto& peer : peers_) peer->world->Tick(1.0f / 60.0f);
    }
  }

  /// Ticks every peer once with one physics step.
  void Step() {
    for (auto& peer : peers_) peer->world->Tick(0.02f);
  }

  /// Runs until every peer sees every player with a body, or gives up after `seconds`.
  bool RunUntilEveryoneHasABody(float seconds = 5) {
    for (float t = 0; t < seconds; t += 0.1f) {
      if (EveryoneHasABody()) return true;
      Run(0.1f);
    }
    return EveryoneHasABody();
  }

  bool EveryoneHasABody() {
    for (auto& on : peers_) {
      for (auto& whose : peers_) {
        vendle::Player* copy = on->CopyOf(*whose);
        if (!copy || !copy->HasBody()) return false;
      }
    }
    return true;
  }

  const std::vector<std::unique_ptr<Peer>>& peers() const { return peers_; }

 private:
  bool overTcp_;
  vendle::LevelInfo level_;
  engine::MemoryNetwork memory_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

/// A part of a player's current body by its object's name, or nullptr.
inline engine::GameObject* BodyPart(vendle::Player& player, const std::string& name) {
  if (!player.rag) return nullptr;
  engine::Transform* part = player.rag->transform().Find(name);
  return part ? &part->gameObject() : nullptr;
}

/// The world position of a player's main body.
inline engine::Vec2 BodyPosition(vendle::Player& player) {
  return player.rag && player.rag->mainBody ? player.rag->mainBody->position() : engine::Vec2{};
}

}  // namespace testing_support
