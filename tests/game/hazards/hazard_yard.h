#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace testing_support {

/// A mechanism session whose peers have their figures standing at the origin before the test
/// begins: a host, and one client when asked.
struct HazardYard {
  explicit HazardYard(MechanismSession::Builder build, bool withClient = false)
      : session(std::move(build)) {
    host = &session.StartHost();
    if (withClient) client = &session.Join("Ann");
    ready = session.StepUntil([this] { return Ready(*host) && (!client || Ready(*client)); });
    session.Step(25);  // the figures land and stand
  }

  static bool Ready(Peer& peer) {
    return MechanismSession::Spawned(peer) && peer.local() && peer.local()->HasBody();
  }

  /// A copy of the template at `path` in the scene.
  static engine::GameObject& Place(engine::World& world, const char* path, engine::Vec2 at,
                                   float rotation = 0) {
    return world.Instantiate(*world.resources().Load(path), {at.x, at.y, 0}, rotation);
  }

  MechanismSession session;
  Peer* host = nullptr;
  Peer* client = nullptr;
  bool ready = false;
};

}  // namespace testing_support
