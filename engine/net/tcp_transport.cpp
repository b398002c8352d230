/*
 * Runs the server and client ends of a framed TCP transport on one io_context without a thread of
 * its own. Socket handlers run only inside Impl::Poll, where they append to an event queue;
 * ServerPoll and ClientPoll then drain the queues into the caller's callbacks. Each Link owns a
 * socket, puts incoming bytes together into frames and sends queued ones in order. Closing a link
 * only queues a disconnect event, and the link is dropped when that event is handled or the whole
 * side is stopped. Since handlers and callers share state without locks, all calls must come from
 * one thread.
 */
#include "engine/net/tcp_transport.h"

#include <asio.hpp>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/frame.h"

namespace engine {

namespace {

using asio::ip::tcp;

enum class EventKind { kConnected, kFrame, kDisconnected };
struct Event {
  EventKind kind;
  int connectionId;
  std::vector<uint8_t> frame;
};

// One socket with its read assembly and bounded write queue.
struct Link : std::enable_shared_from_this<Link> {
  Link(tcp::socket s, int id, size_t maxFrame, size_t maxQueue, std::deque<Event>& sink,
       uint64_t& sent, uint64_t& received, Log& log_)
      : socket(std::move(s)),
        connectionId(id),
        assembler(maxFrame),
        maxQueueBytes(maxQueue),
        events(&sink),
        bytesSent(&sent),
        bytesReceived(&received),
        log(&log_) {}

  tcp::socket socket;
  int connectionId;
  FrameAssembler assembler;
  size_t maxQueueBytes;
  std::deque<Event>* events;
  uint64_t* bytesSent;
  uint64_t* bytesReceived;
  Log* log;
  std::array<uint8_t, 64 * 1024> readBuffer{};
  std::deque<std::vector<uint8_t>> writeQueue;
  // Counts headers too, and includes the block being written until its write completes.
  size_t queuedBytes = 0;
  bool writing = false;
  // Goes from true to false once, in Close; handlers that finish later see it and do nothing.
  bool open = true;

  void Start() {
    asio::error_code ignored;
    // Turns off Nagle's algorithm, so small frames are not held back to be merged with later ones.
    socket.set_option(tcp::no_delay(true), ignored);
    Read();
  }

  void Read() {
    auto self = shared_from_this();
    socket.async_read_some(asio::buffer(readBuffer), [self](asio::error_code error, size_t n) {
      // Closing the socket makes the pending read finish with an error, and this test keeps that
      // late handler from acting on a closed link.
      if (!self->open) return;
      if (error) {
        self->Close();
        return;
      }
      *self->bytesReceived += n;
      bool ok = self->assembler.Feed(
          std::span<const uint8_t>(self->readBuffer.data(), n),
          [&](std::span<const uint8_t> frame) {
            self->events->push_back({EventKind::kFrame, self->connectionId,
                                     std::vector<uint8_t>(frame.begin(), frame.end())});
          });
      if (!ok) {
        self->log->Error("Connection " + std::to_string(self->connectionId) +
                         " sent a frame over the size limit; disconnecting");
        self->Close();
        return;
      }
      // The next read starts only after this one's bytes were consumed, so readBuffer is not
      // overwritten while in use.
      self->Read();
    });
  }

  // Queues a frame with its header; false when the queue would overflow.
  bool Send(std::span<const uint8_t> frame) {
    // A closed link reports success, because false means overflow and would make the caller log
    // and close again.
    if (!open) return true;
    std::vector<uint8_t> bytes;
    bytes.reserve(frame.size() + FrameAssembler::kHeaderSize);
    FrameAssembler::WriteHeader(bytes, frame.size());
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    // The header counts towards the limit, and filling the queue exactly to it is allowed. Nothing
    // has been queued yet when this refuses, so no partial frame is left behind.
    if (queuedBytes + bytes.size() > maxQueueBytes) return false;
    queuedBytes += bytes.size();
    // Frames queued while a write is in flight are joined into the next write.
    if (writing || writeQueue.empty()) {
      writeQueue.push_back(std::move(bytes));
    } else {
      writeQueue.back().insert(writeQueue.back().end(), bytes.begin(), bytes.end());
    }
    if (!writing) Write();
    return true;
  }

  void Write() {
    if (writeQueue.empty() || !open) return;
    writing = true;
    auto self = shared_from_this();
    // Asio reads from the front vector until the handler runs, so that entry must stay unchanged
    // until then. Adding entries at the back of a deque does not move the existing ones.
    asio::async_write(socket, asio::buffer(writeQueue.front()),
                      [self](asio::error_code error, size_t n) {
                        self->writing = false;
                        if (!self->open) return;
                        if (error) {
                          self->Close();
                          return;
                        }
                        *self->bytesSent += n;
                        self->queuedBytes -= self->writeQueue.front().size();
                        self->writeQueue.pop_front();
                        // Goes on with the next entry, or returns at once when the queue is empty,
                        // leaving writing false so that the next Send starts a write itself.
                        self->Write();
                      });
  }

  // Repeated calls have no effect, so a link queues one disconnect event at most. It stays in the
  // links map or client pointer, which lets callers close it while holding an iterator.
  void Close() {
    if (!open) return;
    open = false;
    asio::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    events->push_back({EventKind::kDisconnected, connectionId, {}});
  }
};

}  // namespace

struct TcpTransport::Impl {
  // Declared first and so destroyed last, after the acceptor and sockets that depend on it.
  asio::io_context io;
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;

  std::unique_ptr<tcp::acceptor> acceptor;
  std::map<int, std::shared_ptr<Link>> links;
  std::deque<Event> serverEvents;
  int nextConnectionId = 1;
  uint16_t boundPort = 0;

  std::shared_ptr<Link> client;
  std::unique_ptr<tcp::socket> connecting;
  std::deque<Event> clientEvents;
  bool clientConnected = false;

  void Poll() {
    // An io_context that runs out of work is marked stopped, and poll would then return without
    // running anything until restart is called. poll itself runs what is ready and does not wait.
    io.restart();
    io.poll();
  }

  void Accept(TcpTransport& owner) {
    acceptor->async_accept([this, &owner](asio::error_code error, tcp::socket socket) {
      // ServerStop closes the acceptor before it polls, so the cancelled accept ends here instead
      // of starting another one.
      if (!acceptor || !acceptor->is_open()) return;
      if (!error) {
        // Links that are closed but whose disconnect event has not been handled still count. With
        // a maximum of 2, a third socket is closed at once, without an id or an event.
        if (static_cast<int>(links.size()) >= owner.maxConnections) {
          owner.world().log().Warning("Connection refused: the server already has " +
                                      std::to_string(owner.maxConnections) + " connections");
          asio::error_code ignored;
          socket.close(ignored);
        } else {
          int id = nextConnectionId++;
          auto link = std::make_shared<Link>(std::move(socket), id, owner.maxFrameSize,
                                             owner.maxSendQueueBytes, serverEvents, bytesSent,
                                             bytesReceived, owner.world().log());
          links[id] = link;
          // Queued before reading begins, so the connect event comes ahead of the link's frames.
          serverEvents.push_back({EventKind::kConnected, id, {}});
          link->Start();
        }
      }
      // Each async_accept takes one connection, so it is started again after a success, a refusal
      // or an error.
      Accept(owner);
    });
  }
};

TcpTransport::TcpTransport() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
TcpTransport::~TcpTransport() = default;

uint16_t TcpTransport::boundPort() const {
  return impl_->acceptor ? impl_->boundPort : port;
}
uint64_t TcpTransport::bytesSent() const {
  return impl_->bytesSent;
}
uint64_t TcpTransport::bytesReceived() const {
  return impl_->bytesReceived;
}

bool TcpTransport::ServerStart() {
  if (impl_->acceptor) return true;
  try {
    // Built in a local and moved into impl_ only after every step succeeded, so a failed start
    // leaves ServerActive false and can be tried again.
    auto acceptor = std::make_unique<tcp::acceptor>(impl_->io);
    tcp::endpoint endpoint(tcp::v4(), port);
    acceptor->open(endpoint.protocol());
    // Has to be set before bind to have an effect there.
    acceptor->set_option(tcp::acceptor::reuse_address(true));
    acceptor->bind(endpoint);
    acceptor->listen();
    // With port 0 the system picks a free port, so the real number is read back from the socket.
    impl_->boundPort = acceptor->local_endpoint().port();
    impl_->acceptor = std::move(acceptor);
  } catch (const asio::system_error& error) {
    world().log().Error("Server could not listen on port " + std::to_string(port) + ": " +
                        error.what());
    return false;
  }
  impl_->Accept(*this);
  return true;
}

void TcpTransport::ServerStop() {
  if (!impl_->acceptor) return;
  asio::error_code ignored;
  impl_->acceptor->close(ignored);
  for (auto& [id, link] : impl_->links) link->Close();
  impl_->links.clear();
  // Drops the disconnect events the loop above just queued, along with unread frames: stopping
  // gives the caller no callbacks.
  impl_->serverEvents.clear();
  impl_->Poll();  // lets the cancelled handlers run while the sockets still exist
  impl_->acceptor.reset();
}

bool TcpTransport::ServerActive() const {
  return impl_->acceptor != nullptr;
}

void TcpTransport::ServerSend(int connectionId, std::span<const uint8_t> frame) {
  auto it = impl_->links.find(connectionId);
  if (it == impl_->links.end()) return;
  // The caller learns of the closed link through a later OnServerDisconnected, not from this call.
  if (!it->second->Send(frame)) {
    world().log().Warning("Connection " + std::to_string(connectionId) +
                          " cannot keep up (send queue full); disconnecting");
    it->second->Close();
  }
}

void TcpTransport::ServerDisconnect(int connectionId) {
  auto it = impl_->links.find(connectionId);
  if (it == impl_->links.end()) return;
  // Give queued frames (a disconnect reason) one chance to leave first.
  impl_->Poll();
  it->second->Close();
}

void TcpTransport::ServerPoll(TransportServerEvents& events) {
  impl_->Poll();
  while (!impl_->serverEvents.empty()) {
    // Taken off the queue before the callback, which may send, disconnect or stop the server and
    // so change the queue.
    Event event = std::move(impl_->serverEvents.front());
    impl_->serverEvents.pop_front();
    switch (event.kind) {
      case EventKind::kConnected:
        events.OnServerConnected(event.connectionId);
        break;
      case EventKind::kFrame:
        // A link closed but not yet erased still passes this test, so frames that arrived before
        // the close are delivered ahead of its disconnect event.
        if (impl_->links.count(event.connectionId))
          events.OnServerFrame(event.connectionId, event.frame);
        break;
      case EventKind::kDisconnected:
        // Erased before the callback, so a send to this id from inside it finds no link and does
        // nothing.
        impl_->links.erase(event.connectionId);
        events.OnServerDisconnected(event.connectionId);
        break;
    }
  }
}

std::optional<std::string> TcpTransport::ServerUri() const {
  asio::error_code error;
  std::string host = asio::ip::host_name(error);
  if (error || host.empty()) host = "localhost";
  return "tcp4://" + host + ":" + std::to_string(boundPort());
}

void TcpTransport::ClientConnect(const std::string& address) {
  // Ends an earlier attempt or connection first, so at most one is alive.
  ClientDisconnect();
  impl_->clientEvents.clear();
  asio::error_code error;
  tcp::resolver resolver(impl_->io);
  // This lookup blocks the caller until it finishes; only the connecting itself is asynchronous.
  auto endpoints = resolver.resolve(address, std::to_string(port), error);
  if (error) {
    world().log().Error("Cannot resolve '" + address + "': " + error.message());
    // Reported as an event, so a failed lookup reaches the caller through ClientPoll just as a
    // failed connection does.
    impl_->clientEvents.push_back({EventKind::kDisconnected, 0, {}});
    return;
  }
  impl_->connecting = std::make_unique<tcp::socket>(impl_->io);
  asio::async_connect(*impl_->connecting, endpoints,
                      [impl = impl_.get(), this](asio::error_code failed, const tcp::endpoint&) {
                        // Once ClientDisconnect has reset the pointer, a handler that comes late
                        // has no socket to take over.
                        if (!impl->connecting) return;
                        if (failed) {
                          impl->connecting.reset();
                          impl->clientEvents.push_back({EventKind::kDisconnected, 0, {}});
                          return;
                        }
                        impl->client = std::make_shared<Link>(
                            std::move(*impl->connecting), 0, maxFrameSize, maxSendQueueBytes,
                            impl->clientEvents, impl->bytesSent, impl->bytesReceived,
                            world().log());
                        impl->connecting.reset();
                        impl->clientConnected = true;
                        impl->clientEvents.push_back({EventKind::kConnected, 0, {}});
                        impl->client->Start();
                      });
}

void TcpTransport::ClientSend(std::span<const uint8_t> frame) {
  if (!impl_->client) return;
  if (!impl_->client->Send(frame)) {
    world().log().Warning("Send queue to the server is full; disconnecting");
    impl_->client->Close();
  }
}

void TcpTransport::ClientDisconnect() {
  if (impl_->connecting) {
    asio::error_code ignored;
    impl_->connecting->close(ignored);
  }
  if (impl_->client) {
    // Gives queued frames a chance to leave before the socket closes, as ServerDisconnect does.
    impl_->Poll();
    impl_->client->Close();
  }
  impl_->Poll();
  impl_->connecting.reset();
  impl_->client.reset();
  impl_->clientConnected = false;
  // Must come last, because Close and the cancelled connect handler polled above may both queue a
  // disconnect event. A disconnect the caller asked for thus brings no callback.
  impl_->clientEvents.clear();
}

// Stays true after the link closes until ClientPoll reaches the disconnect event.
bool TcpTransport::ClientConnected() const {
  return impl_->clientConnected;
}

void TcpTransport::ClientPoll(TransportClientEvents& events) {
  impl_->Poll();
  while (!impl_->clientEvents.empty()) {
    Event event = std::move(impl_->clientEvents.front());
    impl_->clientEvents.pop_front();
    switch (event.kind) {
      case EventKind::kConnected:
        events.OnClientConnected();
        break;
      case EventKind::kFrame:
        events.OnClientFrame(event.frame);
        break;
      case EventKind::kDisconnected:
        // The state is cleared before the callback so that it can call ClientConnect again.
        // Returning afterwards leaves events of that new attempt for the next poll; otherwise a
        // callback retrying a name that fails to resolve would keep this loop going.
        impl_->clientConnected = false;
        impl_->client.reset();
        events.OnClientDisconnected();
        return;
    }
  }
}

// Runs only what is ready and does not wait for the queues to empty.
void TcpTransport::Flush() {
  impl_->Poll();
}

// Both calls poll after closing, which lets cancelled handlers that refer to this transport run
// while it still exists.
void TcpTransport::OnDestroy() {
  ClientDisconnect();
  ServerStop();
}

}  // namespace engine
