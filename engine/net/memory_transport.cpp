/*
 * Carries frames between a server and its clients in one process through shared pipes, each with a
 * queue for either direction. ClientConnect leaves a new pipe with the server, ServerPoll accepts
 * it under an id, and each side's poll then hands out what the other has sent. Either side ends a
 * connection by clearing the pipe's `open` flag, which the other notices at its next poll.
 */
#include "engine/net/memory_transport.h"

#include "engine/core/world.h"

namespace engine {

bool MemoryTransport::Push(std::deque<std::vector<uint8_t>>& queue, size_t& bytes,
                           std::span<const uint8_t> frame) {
  // The budget counts bytes waiting in one direction, and polling gives them back. A frame that
  // fills it exactly is still taken; one that does not fit is left out, and both callers then
  // close the pipe.
  if (bytes + frame.size() > maxSendQueueBytes) return false;
  bytes += frame.size();
  queue.emplace_back(frame.begin(), frame.end());
  return true;
}

bool MemoryTransport::ServerStart() {
  if (!network) {
    world().log().Error("MemoryTransport has no network");
    return false;
  }
  network->servers[address] = this;
  serving_ = true;
  return true;
}

void MemoryTransport::ServerStop() {
  if (!serving_) return;
  // Clients hold these pipes too, so dropping the server's references is not enough: the closed
  // flag is what tells them, including those still waiting to be accepted.
  for (auto& [id, pipe] : pipes_) pipe->open = false;
  for (auto& pipe : pendingAccept_) pipe->open = false;
  pipes_.clear();
  pendingAccept_.clear();
  if (network && network->servers[address] == this) network->servers.erase(address);
  serving_ = false;
}

void MemoryTransport::ServerSend(int connectionId, std::span<const uint8_t> frame) {
  auto it = pipes_.find(connectionId);
  if (it == pipes_.end() || !it->second->open) return;
  Pipe& pipe = *it->second;
  if (!Push(pipe.toClient, pipe.toClientBytes, frame)) {
    world().log().Warning("Connection " + std::to_string(connectionId) +
                          " cannot keep up (send queue full); disconnecting");
    pipe.open = false;
  }
}

void MemoryTransport::ServerDisconnect(int connectionId) {
  auto it = pipes_.find(connectionId);
  if (it != pipes_.end()) it->second->open = false;
}

void MemoryTransport::ServerPoll(TransportServerEvents& events) {
  while (!pendingAccept_.empty()) {
    std::shared_ptr<Pipe> pipe = pendingAccept_.front();
    pendingAccept_.pop_front();
    // The refused client never sees `accepted` set, so its next poll reports a disconnect without
    // a connect before it.
    if (static_cast<int>(pipes_.size()) >= maxConnections) {
      pipe->open = false;
      continue;
    }
    pipe->accepted = true;
    int id = nextConnectionId_++;
    pipes_[id] = pipe;
    events.OnServerConnected(id);
  }
  for (auto it = pipes_.begin(); it != pipes_.end();) {
    // This copies the shared pointer, which keeps the pipe alive past the erase below. The entry
    // is gone before OnServerDisconnected runs, so a send to that id from the handler does
    // nothing.
    auto [id, pipe] = *it;
    while (pipe->open && !pipe->toServer.empty()) {
      std::vector<uint8_t> frame = std::move(pipe->toServer.front());
      pipe->toServer.pop_front();
      pipe->toServerBytes -= frame.size();
      if (frame.size() > maxFrameSize) {
        world().log().Error("Connection " + std::to_string(id) +
                            " sent a frame over the size limit; disconnecting");
        pipe->open = false;
        break;
      }
      events.OnServerFrame(id, frame);
    }
    if (!pipe->open) {
      it = pipes_.erase(it);
      events.OnServerDisconnected(id);
    } else {
      ++it;
    }
  }
}

void MemoryTransport::ClientConnect(const std::string& serverAddress) {
  ClientDisconnect();
  auto server = network ? network->servers.find(serverAddress) : decltype(network->servers.end()){};
  if (!network || server == network->servers.end()) {
    // The failure is only noted here and reported by the next ClientPoll, so the caller gets no
    // event from inside ClientConnect.
    clientFailed_ = true;
    return;
  }
  pipe_ = std::make_shared<Pipe>();
  server->second->pendingAccept_.push_back(pipe_);
}

void MemoryTransport::ClientSend(std::span<const uint8_t> frame) {
  if (!pipe_ || !pipe_->open) return;
  if (!Push(pipe_->toServer, pipe_->toServerBytes, frame)) {
    world().log().Warning("Send queue to the server is full; disconnecting");
    pipe_->open = false;
  }
}

void MemoryTransport::ClientDisconnect() {
  if (pipe_) pipe_->open = false;
  pipe_.reset();
  clientConnected_ = false;
  clientFailed_ = false;
}

void MemoryTransport::ClientPoll(TransportClientEvents& events) {
  if (clientFailed_) {
    clientFailed_ = false;
    events.OnClientDisconnected();
    return;
  }
  if (!pipe_) return;
  if (!clientConnected_ && pipe_->accepted && pipe_->open) {
    clientConnected_ = true;
    events.OnClientConnected();
  }
  // Frames sent before the server closed the pipe still arrive, as over TCP.
  while (pipe_ && !pipe_->toClient.empty()) {
    std::vector<uint8_t> frame = std::move(pipe_->toClient.front());
    pipe_->toClient.pop_front();
    pipe_->toClientBytes -= frame.size();
    events.OnClientFrame(frame);
  }
  if (pipe_ && !pipe_->open) {
    pipe_.reset();
    clientConnected_ = false;
    events.OnClientDisconnected();
  }
}

void MemoryTransport::OnDestroy() {
  ClientDisconnect();
  ServerStop();
}

}  // namespace engine
