/*
 * Finds servers on the local network by UDP broadcast and, in the other role, answers such
 * searches. Starting either role stops whatever ran before, so one object searches or advertises,
 * not both. Update polls the non-blocking sockets and repeats the request at intervals. Each
 * datagram must open with the shared secretHandshake; HandleDatagram then passes it to
 * ProcessResponse when searching or ProcessRequest when advertising.
 */
#include "engine/net/network_discovery_base.h"

#include <array>
#include <asio.hpp>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/net/broadcast_addresses.h"

namespace engine {

using asio::ip::udp;

// A non-null socket pointer means that role is running. io comes first so that it is destroyed
// last, after the sockets that use it. The buffer is larger than any UDP payload over IPv4, so
// datagrams are not cut short.
struct NetworkDiscoveryBase::Sockets {
  asio::io_context io;
  std::unique_ptr<udp::socket> search;
  std::unique_ptr<udp::socket> advertise;
  std::array<uint8_t, 65536> buffer{};
};

NetworkDiscoveryBase::NetworkDiscoveryBase() : sockets_(std::make_unique<Sockets>()) {}
// Defaulted here, where Sockets is complete, as its unique_ptr needs in order to delete it.
NetworkDiscoveryBase::~NetworkDiscoveryBase() = default;

// The address that replaces the whole list of targets: the environment's, else the World's;
// empty when neither names one.
std::string NetworkDiscoveryBase::ForcedBroadcastAddress() const {
  const char* forced = std::getenv("VENDLE_DISCOVERY_BROADCAST");
  // A variable that is set but empty counts as not set.
  if (forced && *forced) return forced;
  return world().settings().discoveryBroadcast;
}

std::string NetworkDiscoveryBase::EffectiveBroadcastAddress() const {
  std::string forced = ForcedBroadcastAddress();
  return forced.empty() ? broadcastAddress : forced;
}

std::vector<std::string> NetworkDiscoveryBase::RequestTargets() const {
  return DiscoveryTargets(ForcedBroadcastAddress(), broadcastAddress);
}

bool NetworkDiscoveryBase::searching() const {
  return sockets_->search != nullptr;
}
bool NetworkDiscoveryBase::advertising() const {
  return sockets_->advertise != nullptr;
}
uint16_t NetworkDiscoveryBase::boundPort() const {
  asio::error_code error;
  if (!sockets_->advertise) return port;
  // With port 0 the system picks the port, so the socket is asked for the real one.
  udp::endpoint local = sockets_->advertise->local_endpoint(error);
  return error ? port : local.port();
}

void NetworkDiscoveryBase::StartDiscovery() {
  StopDiscovery();
  try {
    auto socket = std::make_unique<udp::socket>(sockets_->io);
    socket->open(udp::v4());
    socket->set_option(asio::socket_base::broadcast(true));
    socket->set_option(asio::ip::multicast::enable_loopback(false));
    // Port 0 lets the system choose a free port; answers come back to it.
    socket->bind(udp::endpoint(udp::v4(), 0));
    socket->non_blocking(true);
    // Stored only once fully set up, so after a failure searching() stays false and the local
    // pointer closes the socket.
    sockets_->search = std::move(socket);
  } catch (const asio::system_error& error) {
    world().log().Error(std::string("Discovery could not open its socket: ") + error.what());
    return;
  }
  SendRequest();
  nextRequestTime_ = world().time().unscaledTime + requestInterval;
}

void NetworkDiscoveryBase::AdvertiseServer() {
  StopDiscovery();
  try {
    auto socket = std::make_unique<udp::socket>(sockets_->io);
    socket->open(udp::v4());
    // Has to be set before bind to take effect.
    socket->set_option(asio::socket_base::reuse_address(true));
    socket->set_option(asio::socket_base::broadcast(true));
    socket->bind(udp::endpoint(udp::v4(), port));
    socket->non_blocking(true);
    sockets_->advertise = std::move(socket);
  } catch (const asio::system_error& error) {
    world().log().Error("Discovery could not listen on port " + std::to_string(port) + ": " +
                        error.what());
  }
}

void NetworkDiscoveryBase::StopDiscovery() {
  asio::error_code ignored;
  // The error code overload keeps a failing close from throwing, so both sockets are always
  // released.
  if (sockets_->search) sockets_->search->close(ignored);
  if (sockets_->advertise) sockets_->advertise->close(ignored);
  sockets_->search.reset();
  sockets_->advertise.reset();
}

void NetworkDiscoveryBase::SendRequest() {
  NetworkWriter datagram;
  datagram.WriteUInt64(secretHandshake);
  WriteRequest(datagram);
  lastRequestTime_ = world().time().unscaledTime;
  if (port == 0) return;  // nobody listens on port 0
  for (const std::string& target : RequestTargets()) {
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(target, error);
    if (error) {
      world().log().Error("Discovery broadcast address '" + target + "' is not an IP address");
      // One bad target does not keep the request from the others.
      continue;
    }
    sockets_->search->send_to(asio::buffer(datagram.data()), udp::endpoint(address, port), 0,
                              error);
    if (error)
      world().log().Warning("Discovery request to " + target + " not sent: " + error.message());
  }
}

void NetworkDiscoveryBase::Update() {
  if (sockets_->advertise) Receive(true);
  if (sockets_->search) {
    Receive(false);
    double now = world().time().unscaledTime;
    // A response handled in Receive may have stopped the discovery, so the socket is checked
    // again.
    if (sockets_->search && now >= nextRequestTime_) {
      SendRequest();
      nextRequestTime_ = now + requestInterval;
    }
  }
}

void NetworkDiscoveryBase::Receive(bool asServer) {
  // The limit keeps a flood of datagrams from holding up the frame; the rest wait for the next
  // Update.
  for (int read = 0; read < kDatagramsPerFrame; ++read) {
    // Fetched anew each round, because handling a datagram may close the socket.
    udp::socket* socket = asServer ? sockets_->advertise.get() : sockets_->search.get();
    if (!socket) return;
    udp::endpoint sender;
    asio::error_code error;
    size_t size = socket->receive_from(asio::buffer(sockets_->buffer), sender, 0, error);
    if (error) return;  // would block, or a transient error: try again next frame
    DiscoveryEndpoint from{sender.address().to_string(), sender.port()};
    // The span points into the shared buffer, so its contents last only until the next receive.
    HandleDatagram(std::span<const uint8_t>(sockets_->buffer.data(), size), from, asServer);
  }
}

void NetworkDiscoveryBase::HandleDatagram(std::span<const uint8_t> datagram,
                                          const DiscoveryEndpoint& from, bool asServer) {
  NetworkReader reader(datagram);
  try {
    // The length test comes first, so foreign datagrams under 8 bytes are dropped quietly instead
    // of throwing and being logged.
    if (reader.remaining() < 8 || reader.ReadUInt64() != secretHandshake) return;
    if (!asServer) {
      ProcessResponse(reader, from);
      return;
    }
    // A process kept on loopback answers nobody outside it.
    if (ForcedBroadcastAddress().rfind("127.", 0) == 0 && from.address.rfind("127.", 0) != 0)
      return;
    // Limited by address without the port, so changing ports does not earn more answers.
    if (!answers_.Allow(from.address, world().time().unscaledTime)) return;
    NetworkWriter answer;
    answer.WriteUInt64(secretHandshake);
    // ProcessRequest may decline to answer, or may stop the advertising and so remove the socket.
    if (!ProcessRequest(reader, from, answer) || !sockets_->advertise) return;
    asio::error_code error;
    udp::endpoint to(asio::ip::make_address(from.address, error), from.port);
    if (!error) sockets_->advertise->send_to(asio::buffer(answer.data()), to, 0, error);
  } catch (const NetworkReadError& error) {
    // Logging is limited separately for each role, under key 1 or 0.
    if (malformedLogs_.Allow(asServer ? 1 : 0, world().time().unscaledTime)) {
      world().log().Warning("Malformed discovery datagram from " + from.address +
                            " dropped: " + error.what());
    }
  } catch (const NetworkWriteError& error) {
    world().log().Error(std::string("Discovery answer not sent: ") + error.what());
  }
}

void NetworkDiscoveryBase::OnDestroy() {
  StopDiscovery();
}

}  // namespace engine
