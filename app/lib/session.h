#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

struct Options;

/// Hosts or joins a session over TCP as the options say; false (with the reason) when the
/// host cannot listen. Does nothing without --host or --join.
bool StartSession(engine::World& world, const Options& options, std::string& error);

/// Writes this peer's players as JSON:
/// {"scene", "isServer", "players": [{"nickname", "team", "isLocal", "hasBody", "position",
/// "health", "limbs"}]}.
bool DumpState(engine::World& world, const std::string& file, std::string& error);

}  // namespace app
