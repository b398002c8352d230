#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"

namespace engine {

/// What a transport reports to the server side when polled.
class TransportServerEvents {
 public:
  virtual ~TransportServerEvents() = default;
  virtual void OnServerConnected(int connectionId) = 0;
  virtual void OnServerFrame(int connectionId, std::span<const uint8_t> frame) = 0;
  virtual void OnServerDisconnected(int connectionId) = 0;
};

/// What a transport reports to the client side when polled.
class TransportClientEvents {
 public:
  virtual ~TransportClientEvents() = default;
  virtual void OnClientConnected() = 0;
  virtual void OnClientFrame(std::span<const uint8_t> frame) = 0;
  virtual void OnClientDisconnected() = 0;
};

/// Moves frames (batches of messages) between a server and its clients, reliably and in
/// order. Everything happens on the main thread, inside the Poll calls.
class Transport : public Component {
 public:
  /// Largest frame, in bytes; a peer sending a larger one is disconnected.
  size_t maxFrameSize = 256 * 1024;
  /// Connections beyond this are closed as soon as they are accepted.
  int maxConnections = 64;
  /// Bytes a connection may have waiting to be written; beyond it, it is disconnected.
  size_t maxSendQueueBytes = 4 * 1024 * 1024;

  virtual bool ServerStart() = 0;
  virtual void ServerStop() = 0;
  virtual bool ServerActive() const = 0;
  virtual void ServerSend(int connectionId, std::span<const uint8_t> frame) = 0;
  virtual void ServerDisconnect(int connectionId) = 0;
  virtual void ServerPoll(TransportServerEvents& events) = 0;
  /// The address clients connect to (scheme, host, port), or nullopt when this transport
  /// cannot be found by discovery.
  virtual std::optional<std::string> ServerUri() const = 0;

  virtual void ClientConnect(const std::string& address) = 0;
  virtual void ClientSend(std::span<const uint8_t> frame) = 0;
  virtual void ClientDisconnect() = 0;
  virtual bool ClientConnected() const = 0;
  virtual void ClientPoll(TransportClientEvents& events) = 0;

  /// Pushes queued bytes towards the sockets (after the frame's sends).
  virtual void Flush() {}
};

}  // namespace engine
