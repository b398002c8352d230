// What the networked benchmarks share: a quiet World, a peer on one scene over the memory
// network, and a server-to-client byte counter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "game/common/level_manager.h"

namespace bench {

/// A World that keeps its log to itself, so the timings hold no console output.
inline engine::WorldSettings QuietSettings() {
  engine::WorldSettings settings;
  settings.echoLog = false;
  return settings;
}

/// A peer whose online scene is `scene`, built by `build`, connected over `network`.
struct MemoryPeer {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>(QuietSettings());
  engine::MemoryTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;

  MemoryPeer(engine::MemoryNetwork& network, const std::string& scene,
             std::function<void(engine::World&)> build) {
    engine::World::Scope scope(*world);
    content::Install(*world);
    world->scenes().Register(scene, std::move(build));
    content::EnsureLevelManager(*world);
    vendle::LevelManager::SetLevel(*world, {scene, false, false});
    world->Build([&] {
      engine::GameObject& session = world->CreateObject("Network Manager");
      transport = &session.AddComponent<engine::MemoryTransport>();
      transport->network = &network;
      manager = &session.AddComponent<engine::NetworkManager>();
      manager->onlineScene = scene;
      manager->networkAddress = "memory";
    });
  }
};

/// Starts `server` and `client` and ticks both until the client holds a spawned object (at
/// most 600 steps); false when it never does.
inline bool Connect(MemoryPeer& server, MemoryPeer& client, float step) {
  {
    engine::World::Scope scope(*server.world);
    server.manager->StartServer();
  }
  {
    engine::World::Scope scope(*client.world);
    client.manager->StartClient();
  }
  auto clientReady = [&] {
    auto* identity = client.world->FindObjectOfType<engine::NetworkIdentity>();
    return identity && identity->netId() != 0;
  };
  for (int frame = 0; frame < 600 && !clientReady(); ++frame) {
    server.world->Tick(step);
    client.world->Tick(step);
  }
  return clientReady();
}

/// Counts what the server sends a client that is no longer ticked.
struct FrameCounter final : engine::TransportClientEvents {
  size_t bytes = 0;
  void OnClientConnected() override {}
  void OnClientFrame(std::span<const uint8_t> frame) override { bytes += frame.size(); }
  void OnClientDisconnected() override {}
};

}  // namespace bench
