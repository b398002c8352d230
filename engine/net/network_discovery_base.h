#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log_rate_limit.h"
#include "engine/net/answer_budget.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_writer.h"

namespace engine {

/// Where a datagram came from.
struct DiscoveryEndpoint {
  std::string address;
  uint16_t port = 0;
};

/// LAN discovery over UDP. A searching client broadcasts a request at once and then every
/// interval; an advertising host answers each valid request to its sender. A datagram is the
/// 8-byte handshake followed by a request or answer record that the subclass writes and
/// reads. Datagrams with another handshake are dropped silently, malformed ones are dropped
/// with a warning at most once a second for requests and once for answers.
/// Sockets are polled in Update, so the handlers run on the main thread; each socket gives
/// at most kDatagramsPerFrame a frame, so a flood of datagrams cannot hold the frame up, and
/// a host answers each sender address at most AnswerBudget::kPerSender times a second.
class NetworkDiscoveryBase : public Component {
 public:
  NetworkDiscoveryBase();
  ~NetworkDiscoveryBase() override;

  /// Host and clients must share it.
  uint64_t secretHandshake = 0;
  uint16_t port = 47777;
  /// Seconds between requests while searching.
  float requestInterval = 3.0f;
  /// The limited broadcast; requests also go to every interface's directed broadcast, unless
  /// WorldSettings::discoveryBroadcast names another address, which replaces the whole list.
  /// The environment variable VENDLE_DISCOVERY_BROADCAST overrides both, so a test run can
  /// never leave loopback.
  std::string broadcastAddress = "255.255.255.255";

  /// Datagrams read from one socket in one frame; the rest wait in the socket.
  static constexpr int kDatagramsPerFrame = 64;

  /// The broadcast address in effect (the one that replaces the list, else broadcastAddress).
  std::string EffectiveBroadcastAddress() const;
  /// Every address a request goes to.
  std::vector<std::string> RequestTargets() const;

  /// Stops anything earlier, opens a socket on a free port and requests at once.
  void StartDiscovery();
  /// Stops searching and answers requests on `port` (0 picks a free one; see boundPort).
  void AdvertiseServer();
  /// Closes both sockets and ends the repeating request.
  void StopDiscovery();
  bool searching() const;
  bool advertising() const;
  /// The port answering requests while advertising, else `port`.
  uint16_t boundPort() const;
  /// Unscaled time at which the last request went out.
  double lastRequestTime() const { return lastRequestTime_; }

  void Update() override;
  void OnDestroy() override;

 protected:
  /// Writes the request record (after the handshake).
  virtual void WriteRequest(NetworkWriter& request) = 0;
  /// A host's answer to a request: write it and return true, or return false for none.
  /// Throw NetworkReadError (by reading past the end) to drop a malformed request.
  virtual bool ProcessRequest(NetworkReader& request, const DiscoveryEndpoint& from,
                              NetworkWriter& answer) = 0;
  /// A client's handling of an answer.
  virtual void ProcessResponse(NetworkReader& answer, const DiscoveryEndpoint& from) = 0;

 public:
  /// Handles one received datagram as the advertising or the searching side.
  void HandleDatagram(std::span<const uint8_t> datagram, const DiscoveryEndpoint& from,
                      bool asServer);

 private:
  struct Sockets;
  std::string ForcedBroadcastAddress() const;
  void SendRequest();
  void Receive(bool asServer);

  std::unique_ptr<Sockets> sockets_;
  double nextRequestTime_ = 0;
  double lastRequestTime_ = 0;
  LogRateLimit malformedLogs_;  // by kind: request or answer
  AnswerBudget answers_;
};

}  // namespace engine
