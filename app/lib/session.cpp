#include "app/lib/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/lib/options.h"
#include "content/levels/level_catalogue.h"
#include "content/player/player_template.h"
#include "engine/core/world.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "engine/net/tcp_transport.h"
#include "engine/physics/rigidbody2d.h"
#include "game/levels/level_manager.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"

namespace app {

namespace {

engine::NetworkManager& MakeManager(engine::World& world, int port) {
  engine::NetworkManager* manager = nullptr;
  world.Build([&] {
    engine::GameObject& session = world.CreateObject("Network Manager");
    session.AddComponent<engine::TcpTransport>().port = static_cast<uint16_t>(port);
    manager = &session.AddComponent<engine::NetworkManager>();
    manager->playerPrefab = world.resources().Load(content::kPlayerPrefab);
  });
  return *manager;
}

int AttachedLimbs(const vendle::Player& player) {
  if (!player.HasBody() || !player.controller) return 0;
  const auto& limbs = player.controller->limbs;
  return static_cast<int>(std::count_if(limbs.begin(), limbs.end(),
                                        [](const auto& limb) { return static_cast<bool>(limb); }));
}

nlohmann::ordered_json PlayerState(const vendle::Player& player) {
  engine::Vec2 at;
  if (player.HasBody() && player.rag->mainBody) at = player.rag->mainBody->position();
  float health = player.Health();
  return {{"nickname", player.nickname->value_or("")},
          {"team", static_cast<int>(player.team)},
          {"isLocal", player.isLocalPlayer()},
          {"hasBody", player.HasBody()},
          {"position", {at.x, at.y}},
          {"health", std::isfinite(health) ? health : 0.0f},
          {"limbs", AttachedLimbs(player)}};
}

}  // namespace

bool StartSession(engine::World& world, const Options& options, std::string& error) {
  if (!options.host && options.joinAddress.empty()) return true;
  engine::World::Scope scope(world);
  std::string scene = options.scene.empty() ? content::kSandboxArena : options.scene;
  content::EnsureLevelManager(world);
  vendle::LevelManager::SetLevel(world, {scene, false, false});
  if (options.host) {
    engine::NetworkManager& manager = MakeManager(world, options.port);
    manager.onlineScene = scene;
    if (!manager.StartHost()) {
      error = "cannot host on port " + std::to_string(options.port);
      return false;
    }
    auto* tcp = manager.GetComponent<engine::TcpTransport>();
    std::printf("Hosting %s on port %d.\n", scene.c_str(), tcp ? tcp->boundPort() : options.port);
    return true;
  }
  engine::NetworkManager& manager = MakeManager(world, options.joinPort);
  manager.networkAddress = options.joinAddress;
  manager.StartClient();
  std::printf("Joining %s:%d.\n", options.joinAddress.c_str(), options.joinPort);
  return true;
}

bool DumpState(engine::World& world, const std::string& file, std::string& error) {
  engine::World::Scope scope(world);
  std::vector<vendle::Player*> players = world.FindObjectsOfType<vendle::Player>(true);
  std::sort(players.begin(), players.end(), [](const vendle::Player* a, const vendle::Player* b) {
    return a->netId() < b->netId();
  });
  nlohmann::ordered_json state;
  state["scene"] = world.scenes().activeScene().name;
  engine::NetworkServer* server = world.TryGet<engine::NetworkServer>();
  state["isServer"] = server && server->active();
  state["players"] = nlohmann::ordered_json::array();
  for (const vendle::Player* player : players) state["players"].push_back(PlayerState(*player));

  std::ofstream out(file, std::ios::trunc);
  // Names come from other peers: text that is not UTF-8 is written with replacement marks.
  out << state.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace app
