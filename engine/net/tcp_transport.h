#pragma once

#include <cstdint>
#include <memory>

#include "engine/net/transport.h"

namespace engine {

/// TCP over Asio: non-blocking sockets with TCP_NODELAY, polled from the main thread.
/// A frame travels as a 4-byte little-endian length followed by its bytes.
class TcpTransport final : public Transport {
 public:
  TcpTransport();
  ~TcpTransport() override;

  /// Port the server listens on (0 picks a free one) and the client connects to.
  uint16_t port = 7777;

  /// The port actually listened on (after ServerStart), else `port`.
  uint16_t boundPort() const;
  /// Bytes handed to the sockets so far (frame headers included).
  uint64_t bytesSent() const;
  /// Bytes read from the sockets so far (frame headers included).
  uint64_t bytesReceived() const;

  bool ServerStart() override;
  void ServerStop() override;
  bool ServerActive() const override;
  void ServerSend(int connectionId, std::span<const uint8_t> frame) override;
  void ServerDisconnect(int connectionId) override;
  void ServerPoll(TransportServerEvents& events) override;
  std::optional<std::string> ServerUri() const override;

  void ClientConnect(const std::string& address) override;
  void ClientSend(std::span<const uint8_t> frame) override;
  void ClientDisconnect() override;
  bool ClientConnected() const override;
  void ClientPoll(TransportClientEvents& events) override;

  void Flush() override;
  void OnDestroy() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
