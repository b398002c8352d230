#pragma once

#include <string>

#include "app/lib/options.h"

namespace engine {
class World;
}

namespace app {

/// Plays the session the command line asks for, a step before each frame: hosts a level
/// through the lobby (and presses its start when told), joins an address (retrying until
/// a deadline) or the first host the LAN search lists, and quits once enough bodies exist.
class SessionDirector {
 public:
  /// `dedicated`: no display and nothing asked for; host the first arena for whoever joins.
  SessionDirector(Options options, bool dedicated);

  void BeforeFrame(engine::World& world);
  /// Non-zero once the asked-for session failed.
  int exitCode() const { return exitCode_; }

 private:
  void Configure(engine::World& world);
  void Host(engine::World& world);
  bool HostChosenLevel(engine::World& world);
  void JoinAddress(engine::World& world);
  void JoinFirstFound(engine::World& world);
  void PressStart(engine::World& world);
  void QuitWhenEnoughBodies(engine::World& world);
  void Fail(engine::World& world, const std::string& message);

  Options options_;
  bool dedicated_;
  bool configured_ = false;
  bool started_ = false;
  double startAt_ = -1;  // unscaled time of the lobby's start, < 0: none pending
  double joinDeadline_ = 0;
  double nextJoinTry_ = 0;
  int exitCode_ = 0;
};

/// Writes this peer's state as JSON: {"scene", "isServer", "paused", "players": [{"nickname",
/// "team", "isLocal", "hasBody", "position", "health", "limbs"}], "props", "measures"}, with
/// "lobby": {"level", "status"} while the lobby is loaded and "servers": [{"author",
/// "address", "port", "ping_ms"}] while the menu is. The file is replaced whole.
bool DumpState(engine::World& world, const std::string& file, std::string& error);

}  // namespace app
