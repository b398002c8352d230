#pragma once

#include <string>
#include <vector>

namespace vendle {

/// The port a host listens on unless told otherwise.
inline constexpr int kDefaultGamePort = 7777;

/// A host typed or remembered as "address:port".
struct ServerAddress {
  std::string address;
  int port = kDefaultGamePort;
  auto operator<=>(const ServerAddress&) const = default;
};

/// Reads "address:port" or "address" (port kDefaultGamePort); spaces around are ignored.
/// False for an empty address, a port outside 1..65535, or characters that no host name or
/// IP address has.
bool ParseServerAddress(const std::string& text, ServerAddress& parsed);

/// "address:port".
std::string ToText(const ServerAddress& server);

}  // namespace vendle

namespace engine {
class Prefs;
}

namespace vendle {

/// How many joined addresses are remembered.
inline constexpr int kRememberedServers = 5;

/// The addresses joined last, newest first (at most kRememberedServers; entries of the
/// stored preference that do not read as addresses are skipped).
std::vector<ServerAddress> RecentServers(const engine::Prefs& prefs);
/// Puts `server` first in the remembered list (once) and drops the oldest beyond the limit.
void RememberServer(engine::Prefs& prefs, const ServerAddress& server);

}  // namespace vendle
