#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/transport.h"

namespace engine {

class MemoryTransport;

/// The in-process "network" that memory transports of one test share: servers by address.
/// Frames wait in the pipes until the receiving side polls, so runs are deterministic.
struct MemoryNetwork {
  struct Pipe {
    std::deque<std::vector<uint8_t>> toServer;
    std::deque<std::vector<uint8_t>> toClient;
    size_t toServerBytes = 0;
    size_t toClientBytes = 0;
    bool accepted = false;
    bool open = true;
  };
  std::map<std::string, MemoryTransport*> servers;
};

/// A transport over MemoryNetwork pipes, for deterministic tests.
class MemoryTransport final : public Transport {
 public:
  MemoryNetwork* network = nullptr;
  /// The server's address on the network, and the one a client connects to.
  std::string address = "memory";

  bool ServerStart() override;
  void ServerStop() override;
  bool ServerActive() const override { return serving_; }
  void ServerSend(int connectionId, std::span<const uint8_t> frame) override;
  void ServerDisconnect(int connectionId) override;
  void ServerPoll(TransportServerEvents& events) override;
  std::optional<std::string> ServerUri() const override { return std::nullopt; }

  void ClientConnect(const std::string& serverAddress) override;
  void ClientSend(std::span<const uint8_t> frame) override;
  void ClientDisconnect() override;
  bool ClientConnected() const override { return clientConnected_; }
  void ClientPoll(TransportClientEvents& events) override;

  void OnDestroy() override;

 private:
  using Pipe = MemoryNetwork::Pipe;
  bool Push(std::deque<std::vector<uint8_t>>& queue, size_t& bytes, std::span<const uint8_t> frame);

  bool serving_ = false;
  int nextConnectionId_ = 1;
  std::deque<std::shared_ptr<Pipe>> pendingAccept_;
  std::map<int, std::shared_ptr<Pipe>> pipes_;

  std::shared_ptr<Pipe> pipe_;
  bool clientConnected_ = false;
  bool clientFailed_ = false;
};

}  // namespace engine
