/*
 * Test bed for network sessions: small networked components, the templates and scenes that each
 * peer registers, and a Peer that joins one World to its transport and manager. A new Peer sits in
 * the Offline scene, unconnected. A test starts one as host, copies its bound port to the others
 * and starts those as clients. From then on worlds advance only while RunUntil or RunFrames ticks
 * them, so a peer left out of the list stands still.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"
#include "engine/net/tcp_transport.h"
#include "tests/support/quiet_world.h"

namespace net_testing {

class Lamp : public engine::NetworkBehaviour {
 public:
  SyncVar<bool> active{this};
};

// Has the inherited active as well as its own angle, so its state is spread over a base and a
// derived class.
class Turret : public Lamp {
 public:
  SyncVar<float> angle{this};
};

class Avatar : public engine::NetworkBehaviour {
 public:
  SyncVar<int32_t> score{this};

  // Runs on the server when the owner calls cmdShout, then passes the text on to the clients. So
  // commands fills on the server's copy, and heard on each client's copy.
  void CmdShout(std::string text) {
    commands.push_back(text);
    rpcHear(*this, text);
  }
  void RpcHear(std::string text) { heard.push_back(text); }
  void TargetWhisper(std::string text) { whispers.push_back(text); }

  static constexpr engine::Limit<std::string> kText{.maxLength = 100};
  // Being inline, each call object exists once in the program, however many test files include
  // this header.
  static inline const engine::Command<&Avatar::CmdShout> cmdShout{"Avatar", "CmdShout", {kText}};
  static inline const engine::ClientCall<&Avatar::RpcHear> rpcHear{"Avatar", "RpcHear", {kText}};
  static inline const engine::TargetCall<&Avatar::TargetWhisper> targetWhisper{
      "Avatar", "TargetWhisper", {kText}};

  std::vector<std::string> commands;
  std::vector<std::string> heard;
  std::vector<std::string> whispers;
};

inline void InstallContent(engine::World& world) {
  world.resources().Register("Players/Avatar", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<Avatar>();
  }, engine::Replication::kNetworked);
  world.resources().Register("Props/Crate", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<Lamp>();
  }, engine::Replication::kNetworked);
  world.scenes().Register(
      "Offline", [](engine::World&) {}, 0);
  world.scenes().Register(
      "Lobby",
      [](engine::World& w) {
        // Has no NetworkIdentity, so it stays a plain local object.
        w.CreateObject("Decor");
        engine::GameObject& lamp = w.CreateObject("Lamp");
        lamp.AddComponent<engine::NetworkIdentity>();
        lamp.AddComponent<Lamp>().active = true;
      },
      1);
  world.scenes().Register(
      "Level",
      [](engine::World& w) {
        engine::GameObject& turret = w.CreateObject("Turret");
        turret.AddComponent<engine::NetworkIdentity>();
        turret.AddComponent<Turret>().angle = 30.0f;
      },
      2);
}

/// One peer: a World with a session object holding a TCP transport and a manager.
struct Peer {
  // The order matters: content is registered before Load asks for the avatar template, and Build
  // creates the components before their fields are set.
  explicit Peer(const std::string& name) : world(Settings(name)) {
    InstallContent(world);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      transport = &session.AddComponent<engine::TcpTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    transport->port = 0;
    manager->networkAddress = "127.0.0.1";
    manager->onlineScene = "Lobby";
    manager->offlineScene = "Offline";
    manager->playerPrefab = world.resources().Load("Players/Avatar");
    world.scenes().LoadScene("Offline");
    world.Tick(1.0f / 60);
  }

  // Static because it runs in the constructor's initialiser list, before world exists.
  static engine::WorldSettings Settings(const std::string& name) {
    engine::WorldSettings settings = testing_support::Quiet();
    settings.logPrefix = name + ": ";
    return settings;
  }

  // Searches anew on each call. A scene change recreates the players, so pointers from an earlier
  // call must not be kept across one.
  std::vector<Avatar*> avatars() { return world.FindObjectsOfType<Avatar>(); }
  Avatar* localAvatar() {
    for (Avatar* avatar : avatars()) {
      if (avatar->isLocalPlayer()) return avatar;
    }
    return nullptr;
  }
  // Compares the avatar's own net id, not its owner's; null if this world has no such avatar.
  Avatar* avatarOwnedBy(uint32_t netId) {
    for (Avatar* avatar : avatars()) {
      if (avatar->netId() == netId) return avatar;
    }
    return nullptr;
  }
  std::string scene() { return world.scenes().activeScene().name; }
  engine::NetworkClient& client() { return world.Get<engine::NetworkClient>(); }
  engine::NetworkServer& server() { return world.Get<engine::NetworkServer>(); }

  engine::World world;
  // Not owned here: the Session object in world holds both components.
  engine::TcpTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;
};

/// Ticks every peer in turn until the condition holds (or a generous real-time limit passes,
/// which only guards against a hang).
inline bool RunUntil(const std::vector<Peer*>& peers, const std::function<bool()>& done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    for (Peer* peer : peers) peer->world.Tick(1.0f / 60);
    if (done()) return true;
  }
  return false;
}

/// Ticks every peer for a number of rounds, giving loopback time to deliver between them.
inline void RunFrames(const std::vector<Peer*>& peers, int frames) {
  for (int i = 0; i < frames; ++i) {
    for (Peer* peer : peers) peer->world.Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace net_testing
