#pragma once

#include <functional>
#include <map>
#include <string>

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "tests/game/player/session_fixture.h"

namespace testing_support {

/// A session on a small scene that the test builds: flat ground, the shared clock of every
/// playable level and whatever `build` adds, built on every peer alike. Figures appear at the origin, so tests build off to the side.
class MechanismSession {
 public:
  static constexpr const char* kScene = "Mechanism Test";
  using Builder = std::function<void(engine::World&)>;

  explicit MechanismSession(Builder build) : build_(std::move(build)) {}

  Peer& StartHost() { return Prepare(session_.StartHost()); }
  Peer& Join(const std::string& nickname) { return Prepare(session_.Join(nickname)); }

  /// One frame of exactly one physics step on every peer.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) session_.Step();
  }

  /// Steps until `done` holds, or gives up after `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, float seconds = 5) {
    for (float t = 0; t < seconds; t += 0.02f) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  /// The first component of type T on the peer, or nullptr.
  template <class T>
  static T* Find(Peer& peer) {
    return peer.world->FindObjectOfType<T>();
  }
  /// Whether the peer's networked objects of the scene have been spawned.
  static bool Spawned(Peer& peer) {
    auto* identity = peer.world->FindObjectOfType<engine::NetworkIdentity>();
    return identity && identity->netId() != 0 && peer.world->FindObjectOfType<vendle::Player>();
  }

  Session& session() { return session_; }

 private:
  Peer& Prepare(Peer& peer) {
    Builder build = build_;
    peer.world->scenes().Register(kScene, [build](engine::World& world) {
      content::StaticBlock(world, "Ground", {0, -1}, {80, 2}, {});
      content::SharedClockObject(world);
      build(world);
    });
    return peer;
  }

  Builder build_;
  Session session_{false, {kScene, false, false}};
};

/// A networked object at `at` that holds the test's mechanism components.
inline engine::GameObject& NetworkedObject(engine::World& world, const char* name,
                                           engine::Vec2 at) {
  engine::GameObject& object = world.CreateObject(name);
  object.transform().SetPosition(at);
  object.AddComponent<engine::NetworkIdentity>();
  return object;
}

/// A plain child object at a local position.
inline engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 local) {
  engine::GameObject& child = parent.world().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition({local.x, local.y, 0});
  return child;
}

}  // namespace testing_support
