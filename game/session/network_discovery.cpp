/*
 * Answers LAN searches with this host's connection details and turns received answers into calls
 * to listeners. On a host, ProcessRequest has MakeResponse gather the fields and then writes them.
 * On a client, ProcessResponse reads them in the same order, checks them against the limits, puts
 * the sender's address into the URI and hands the result to OnServerFound. Start comes before
 * answering, since it draws the id and picks a transport when none was assigned.
 */
#include "game/session/network_discovery.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "engine/core/world.h"
#include "engine/net/call_limits.h"
#include "engine/net/network_manager.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/session/lobby.h"

namespace vendle {

namespace {
// What an answer may carry: a URI far longer than any host name (253) with scheme and port,
// and an author of at most kLongestNickname characters, as a nickname may have.
constexpr engine::Limit<std::string> kAnswerUriLimit{.maxLength = 512};
constexpr engine::Limit<std::string> kAnswerAuthorLimit{.maxLength = kLongestNickname};
// A level's name as the lists show it.
constexpr engine::Limit<std::string> kAnswerLevelLimit{.maxLength = 64};
constexpr engine::Limit<int32_t> kAnswerPlayersLimit{0, kMostPlayersAnswered};

// Where the host part of "scheme://host:port/path" lies.
struct UriHost {
  size_t begin = 0;
  size_t end = 0;
};

UriHost FindHost(const std::string& uri) {
  size_t scheme = uri.find("://");
  size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
  size_t path = uri.find('/', begin);
  size_t authorityEnd = path == std::string::npos ? uri.size() : path;
  size_t colon = uri.rfind(':', authorityEnd);
  size_t end = colon != std::string::npos && colon >= begin ? colon : authorityEnd;
  return {begin, end};
}

int64_t RandomServerId() {
  std::random_device device;
  // Two draws fill the upper and lower 32 bits of the id.
  uint64_t high = device(), low = device();
  return static_cast<int64_t>((high << 32) ^ low);
}

}  // namespace

int UriPort(const std::string& uri) {
  UriHost host = FindHost(uri);
  if (host.end >= uri.size() || uri[host.end] != ':') return -1;
  size_t path = uri.find('/', host.end);
  const char* first = uri.data() + host.end + 1;
  const char* last = uri.data() + (path == std::string::npos ? uri.size() : path);
  int port = -1;
  auto [end, error] = std::from_chars(first, last, port);
  // A missing number such as "pc:" is a parse error, and "77a" stops before last, so both give -1,
  // as does a port above 65535.
  if (error != std::errc() || end != last || port < 0 || port > 65535) return -1;
  return port;
}

std::string UriWithHost(const std::string& uri, const std::string& host) {
  UriHost at = FindHost(uri);
  return uri.substr(0, at.begin) + host + uri.substr(at.end);
}

void NetworkDiscovery::Start() {
  ServerId = RandomServerId();
  if (!transport) {
    if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world())) {
      transport = manager->activeTransport();
    }
  }
}

void NetworkDiscovery::OnServerFound(const VendleServerResponse& response) {
  // A listener may add listeners; run over a copy and keep only the living.
  auto listeners = onServerFound_;
  std::vector<bool> alive;
  for (auto& listener : listeners) alive.push_back(listener(response));
  // Erasing from the back keeps the lower indices valid. Listeners added during the calls sit
  // behind the copied ones, so index i still means the same listener in both vectors.
  for (size_t i = listeners.size(); i-- > 0;) {
    if (!alive[i]) onServerFound_.erase(onServerFound_.begin() + static_cast<long>(i));
  }
}

bool NetworkDiscovery::MakeResponse(VendleServerResponse& response) const {
  std::optional<std::string> uri = transport ? transport->ServerUri() : std::nullopt;
  if (!uri) {
    std::string name = transport ? transport->gameObject().name : std::string("(none)");
    world().log().Error("Transport " + name + " does not support network discovery");
    return false;
  }
  response.serverId = ServerId;
  response.uri = *uri;
  response.author = Player::MyNickname(world()).value_or("");
  response.level = LevelDisplayName(world(), LevelManager::Level(world()));
  const std::vector<engine::Ref<Player>>& players = Player::Players(world());
  // Empty references in the list are left out of the count.
  response.players = static_cast<int32_t>(std::count_if(
      players.begin(), players.end(), [](const engine::Ref<Player>& player) { return player; }));
  return true;
}

void NetworkDiscovery::WriteRequest(engine::NetworkWriter&) {
  (void)GetRequest();  // ServerRequest writes no fields
}

bool NetworkDiscovery::ProcessRequest(engine::NetworkReader&, const engine::DiscoveryEndpoint&,
                                      engine::NetworkWriter& answer) {
  VendleServerResponse response;
  // Leaves before anything is written to the answer. After success level and players are both set,
  // which the dereferences below rely on.
  if (!MakeResponse(response)) return false;
  // The order and packing must match the reads in ProcessResponse; new fields belong at the end,
  // where the remaining() check lets a reader tell whether they were sent.
  answer.WriteString(response.uri);
  answer.WritePackedInt64(response.serverId);
  answer.WriteString(response.author);
  answer.WriteString(*response.level);
  answer.WritePackedInt32(*response.players);
  return true;
}

void NetworkDiscovery::ProcessResponse(engine::NetworkReader& answer,
                                       const engine::DiscoveryEndpoint& from) {
  VendleServerResponse response;
  response.uri = answer.ReadString().value_or("");
  response.serverId = answer.ReadPackedInt64();
  response.author = answer.ReadString().value_or("");
  engine::Require(response.uri, kAnswerUriLimit, "a URI");
  engine::Require(response.author, kAnswerAuthorLimit, "an author");
  if (answer.remaining() > 0) {  // a host of an older version sends no more
    std::string level = answer.ReadString().value_or("");
    int32_t players = answer.ReadPackedInt32();
    engine::Require(level, kAnswerLevelLimit, "a level");
    engine::Require(players, kAnswerPlayersLimit, "a number of players");
    response.level = std::move(level);
    response.players = players;
  }
  response.EndPoint = from;
  response.uri = UriWithHost(response.uri, from.address);
  // Clamped so that a listener does not see a negative time.
  response.roundTrip = std::max(0.0, world().time().unscaledTime - lastRequestTime());
  OnServerFound(response);
}

}  // namespace vendle
