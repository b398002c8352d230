#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_discovery_base.h"
#include "engine/net/transport.h"

namespace vendle {

/// The request of a searching client; it has no fields.
struct ServerRequest {};

/// A host's answer as the client keeps it.
struct VendleServerResponse {
  /// Where the answer came from (not sent; filled by the receiver).
  engine::DiscoveryEndpoint EndPoint;
  /// The host's connection URI; on receipt its host part is the sender's address.
  std::string uri;
  int64_t serverId = 0;
  /// The host player's stored nickname (empty when none is stored).
  std::string author;
  /// The level the host plays or is about to start, as its lists name it, and the players in
  /// its session: sent after the fields above, which an older peer reads alone. None from a
  /// host that does not send them.
  std::optional<std::string> level;
  std::optional<int32_t> players;
  /// Seconds from the last request sent to this answer received (not sent).
  double roundTrip = 0;
};

/// The URI's port (the digits after its last ':'), or -1.
int UriPort(const std::string& uri);
/// The URI with its host part replaced (scheme, port and path kept).
std::string UriWithHost(const std::string& uri, const std::string& host);

/// The most players an answer may claim: beyond what any transport takes.
inline constexpr int32_t kMostPlayersAnswered = 1000;

/// LAN discovery of game sessions: hosts answer with their URI, id, nickname, level and
/// number of players.
class NetworkDiscovery final : public engine::NetworkDiscoveryBase {
 public:
  /// The game's own handshake number; hosts and clients of one build share it.
  static constexpr uint64_t kDefaultHandshake = 0x56454E444C453031ull;  // "VENDLE01"

  NetworkDiscovery() { secretHandshake = kDefaultHandshake; }

  /// Identifies this host's advertisement; drawn when the component starts.
  int64_t ServerId = 0;
  /// The transport whose URI is advertised; empty takes the active one at start.
  engine::Ref<engine::Transport> transport;

  /// Listeners of every valid answer; a listener whose owner is gone is dropped.
  template <class T>
  void AddServerFoundListener(T& owner, void (T::*method)(const VendleServerResponse&)) {
    engine::Ref<T> ref(&owner);
    onServerFound_.push_back([ref, method](const VendleServerResponse& response) {
      if (T* alive = ref.get()) (alive->*method)(response);
      return static_cast<bool>(ref);
    });
  }
  /// Raises OnServerFound with one answer.
  void OnServerFound(const VendleServerResponse& response);

  ServerRequest GetRequest() const { return {}; }
  /// The answer this host gives, or false when its transport has no URI.
  bool MakeResponse(VendleServerResponse& response) const;

  void Start() override;

 protected:
  void WriteRequest(engine::NetworkWriter& request) override;
  bool ProcessRequest(engine::NetworkReader& request, const engine::DiscoveryEndpoint& from,
                      engine::NetworkWriter& answer) override;
  void ProcessResponse(engine::NetworkReader& answer,
                       const engine::DiscoveryEndpoint& from) override;

 private:
  std::vector<std::function<bool(const VendleServerResponse&)>> onServerFound_;
};

}  // namespace vendle
