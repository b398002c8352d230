/*
 * Turns typed or stored text into a host and port and back, and keeps the recently joined hosts as
 * one preference string. RecentServers reads that string through ParseServerAddress, so stored
 * lines meet the same checks as typed ones, and RememberServer reads, reorders and rewrites the
 * whole list.
 */
#include "game/session/server_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/prefs.h"

namespace vendle {

namespace {

bool HostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseServerAddress(const std::string& text, ServerAddress& parsed) {
  std::string trimmed = Trimmed(text);
  // Without a colon, substr(0, npos) keeps the whole text and the port stays 7777.
  size_t colon = trimmed.rfind(':');
  std::string address = trimmed.substr(0, colon);
  int port = kDefaultGamePort;
  if (colon != std::string::npos) {
    std::string digits = trimmed.substr(colon + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first non-digit without an error, so "80x" is refused only because
    // end falls short of the last character.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      return false;
  }
  if (address.empty() || port < 1 || port > 65535) return false;
  if (!std::all_of(address.begin(), address.end(), HostCharacter)) return false;
  parsed = {address, port};
  return true;
}

std::string ToText(const ServerAddress& server) {
  std::string text = server.address;
  text += ':';
  text += std::to_string(server.port);
  return text;
}

}  // namespace vendle

namespace vendle {

namespace {
// One "address:port" a line.
const char* const kRecentServersKey = "recentServers";
}  // namespace

std::vector<ServerAddress> RecentServers(const engine::Prefs& prefs) {
  std::vector<ServerAddress> servers;
  std::string stored = prefs.GetString(kRecentServersKey);
  size_t begin = 0;
  // An empty preference still gives one pass, over an empty line that the parser refuses.
  while (begin <= stored.size() && static_cast<int>(servers.size()) < kRememberedServers) {
    size_t end = stored.find('\n', begin);
    if (end == std::string::npos) end = stored.size();
    ServerAddress server;
    if (ParseServerAddress(stored.substr(begin, end - begin), server) &&
        std::find(servers.begin(), servers.end(), server) == servers.end()) {
      servers.push_back(server);
    }
    begin = end + 1;
  }
  return servers;
}

void RememberServer(engine::Prefs& prefs, const ServerAddress& server) {
  std::vector<ServerAddress> servers = RecentServers(prefs);
  // Erasing first moves a known host to the front instead of listing it twice; a sixth host pushes
  // the last one out.
  std::erase(servers, server);
  servers.insert(servers.begin(), server);
  if (static_cast<int>(servers.size()) > kRememberedServers) servers.resize(kRememberedServers);
  std::string stored;
  for (const ServerAddress& entry : servers) {
    if (!stored.empty()) stored += '\n';
    stored += ToText(entry);
  }
  prefs.SetString(kRecentServersKey, stored);
}

}  // namespace vendle
