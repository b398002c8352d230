// Relay: every tick each of N clients sends one command with the 78-byte sync payload and the
// server sends each on as a client call to every client. Engine goes through the networking
// layer over TCP; RawAsio is a plain Asio fan-out of the same framed bytes with the same
// batching. Counters are per relayed message (one call delivered to one client), measured
// on the server only: its thread CPU time and the bytes it writes to its sockets.
#include <benchmark/benchmark.h>

#include <array>
#include <asio.hpp>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"
#include "engine/net/tcp_transport.h"

namespace {

constexpr size_t kPayloadBytes = 78;

// Reads the CPU time of the calling thread, so time spent blocked or in other threads is left out.
// For example, 2 s and 500 ns give 2000000500.
double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Held once per World. Server and clients share one process here, so plain globals would mix their
// numbers: the server's copy counts in relayed, a client's copy in received.
struct Counts {
  int64_t relayed = 0;
  int64_t received = 0;
};

using Angles = std::optional<std::vector<float>>;

// cmdSync on a client ends in CmdSync on the server, which passes the arguments on through
// rpcSync, and that ends in RpcSync on the clients. The two counters tell the benchmark loop when
// a round has gone all the way through.
class Relay : public engine::NetworkBehaviour {
 public:
  void CmdSync(engine::Vec3 position, Angles angles, engine::Vec3 mouse, float input, bool leftArm,
               bool rightArm, bool sprint, bool ragdoll, bool use) {
    ++engine::PerWorld<Counts>::Get(world()).relayed;
    rpcSync(*this, position, angles, mouse, input, leftArm, rightArm, sprint, ragdoll, use);
  }
  void RpcSync(engine::Vec3, Angles, engine::Vec3, float, bool, bool, bool, bool, bool) {
    ++engine::PerWorld<Counts>::Get(world()).received;
  }
  // The limits of the game's own sync, so the benchmark pays for the same checks.
  static constexpr auto kLimits = std::tuple{
      engine::Limit<engine::Vec3>(engine::kWorldCoordinate),
      engine::Limit<Angles>{{.minCount = 11, .maxCount = 11, .each = {0, 360}}},
      engine::Limit<engine::Vec3>(engine::kSignedUnit),
      engine::kSignedUnit,
      engine::Limit<bool>{},
      engine::Limit<bool>{},
      engine::Limit<bool>{},
      engine::Limit<bool>{},
      engine::Limit<bool>{}};
  static inline const engine::Command<&Relay::CmdSync> cmdSync{"Relay", "CmdSync", kLimits};
  static inline const engine::ClientCall<&Relay::RpcSync> rpcSync{"Relay", "RpcSync", kLimits};
};

struct EnginePeer {
  // The components are made inside Build and their fields set afterwards, before the caller starts
  // the peer. Port 0 lets the system pick a free port for the server; a client must overwrite it
  // with the server's boundPort before StartClient.
  EnginePeer() {
    world.resources().Register("Bench/Relay", [](engine::GameObject& root) {
      root.AddComponent<engine::NetworkIdentity>();
      root.AddComponent<Relay>();
    }, engine::Replication::kNetworked);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      transport = &session.AddComponent<engine::TcpTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    manager->playerPrefab = world.resources().Load("Bench/Relay");
    manager->networkAddress = "127.0.0.1";
    transport->port = 0;
    // An interval this long keeps periodic pings out of the measured time and bytes.
    world.Get<engine::NetworkClient>().pingInterval = 1e9f;
  }
  static engine::WorldSettings Settings() {
    engine::WorldSettings settings;
    settings.echoLog = false;
    return settings;
  }
  // Gives null until this client's own player has spawned, which the joining loop takes as its
  // sign to keep ticking.
  Relay* local() {
    for (Relay* relay : world.FindObjectsOfType<Relay>()) {
      if (relay->isLocalPlayer()) return relay;
    }
    return nullptr;
  }
  Counts& counts() { return world.Get<Counts>(); }

  engine::World world{Settings()};
  engine::TcpTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;
};

// Server and clients take turns on one thread, and ThreadCpuNs is read just around the server's
// turns, so the clients' work is not charged.
void BM_RelayEngine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EnginePeer server;
  server.manager->StartServer();
  std::vector<std::unique_ptr<EnginePeer>> clients;
  for (int i = 0; i < n; ++i) {
    clients.push_back(std::make_unique<EnginePeer>());
    clients.back()->transport->port = server.transport->boundPort();
    clients.back()->manager->StartClient();
  }
  // A client must hold all n players, its own among them. Were one missing, that client would get
  // fewer than n calls per round and the receive loop below would not end.
  auto everyoneSeesEveryone = [&] {
    for (auto& client : clients) {
      if (!client->local() || client->world.FindObjectsOfType<Relay>().size() != size_t(n))
        return false;
    }
    return true;
  };
  while (!everyoneSeesEveryone()) {
    server.world.Tick(0.0f);
    for (auto& client : clients) client->world.Tick(0.0f);
  }

  // kLimits asks for exactly 11 angles from 0 to 360.
  const std::vector<float> angles(11, 45.0f);
  double cpu = 0;
  // Taken after everyone has joined, so spawn traffic stays out of the byte count.
  uint64_t bytesBefore = server.transport->bytesSent();
  int64_t rounds = 0;
  for (auto _ : state) {
    int64_t relayedBefore = server.counts().relayed;
    for (auto& client : clients) {
      Relay::cmdSync(*client->local(), engine::Vec3{1, 2, 0}, Angles(angles),
                     engine::Vec3{0.5f, 0.5f, 0}, 0.34f, true, true, false, false, true);
      client->world.Tick(0.0f);
    }
    // The commands come over separate sockets and may need more than one tick to arrive. A tick
    // that finds nothing is charged to the server too.
    while (server.counts().relayed - relayedBefore < n) {
      double start = ThreadCpuNs();
      server.world.Tick(0.0f);
      cpu += ThreadCpuNs() - start;
    }
    for (auto& client : clients) {
      // received is not reset between rounds, so the target is a running total: with 8 clients it
      // is 8, then 16, then 24.
      int64_t want = (rounds + 1) * n;
      while (client->counts().received < want) {
        double start = ThreadCpuNs();
        // Gives the server a chance to send what is still queued, without running another world
        // tick, while the client reads in turn.
        server.transport->Flush();
        cpu += ThreadCpuNs() - start;
        client->world.Tick(0.0f);
      }
    }
    ++rounds;
  }
  // Each of n commands reaches n clients, so 8 clients make 64 messages a round and 32 make 1024.
  double messages = static_cast<double>(rounds) * n * n;
  state.counters["cpu_ns_per_msg"] = cpu / messages;
  state.counters["wire_bytes_per_msg"] =
      static_cast<double>(server.transport->bytesSent() - bytesBefore) / messages;
}

// ---- the floor: plain Asio, same bytes, same batching ---------------------------------------

using asio::ip::tcp;

// Must follow the field order of a real CmdSync call, or the two sides would no longer send the
// same bytes. The flags are all true here, unlike in BM_RelayEngine, which leaves the length
// alone.
std::vector<uint8_t> CommandMessage(uint32_t netId) {
  engine::NetworkWriter message;
  message.WriteByte(static_cast<uint8_t>(engine::MessageType::kCommand));
  message.WritePackedUInt32(netId);
  message.WritePackedUInt32(0);
  message.WriteUInt16(engine::RemoteCallId("Relay", "CmdSync"));
  std::vector<float> angles(11, 45.0f);
  message.WriteVector3({1, 2, 0});
  message.WriteFloatArray(&angles);
  message.WriteVector3({0.5f, 0.5f, 0});
  message.WriteFloat(0.34f);
  for (int i = 0; i < 5; ++i) message.WriteBool(true);
  return message.data();
}

// Uses the engine's own header writer, so both sides pay the same framing bytes.
std::vector<uint8_t> Framed(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> bytes;
  engine::FrameAssembler::WriteHeader(bytes, body.size());
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// One end of a raw connection: reads frames, counts messages, writes queued bytes.
struct RawLink {
  // Takes over the socket. no_delay turns off Nagle's algorithm, which could otherwise hold back
  // small frames and stall a round.
  explicit RawLink(tcp::socket s) : socket(std::move(s)), assembler(1 << 20) {
    socket.set_option(tcp::no_delay(true));
  }
  // Starts a read whose handler starts the next one, so a single call keeps the link reading until
  // an error ends the chain. The handlers hold this, so the link must stay at one address, which
  // is why links are kept by unique_ptr.
  void Read(const std::function<void(std::span<const uint8_t>)>& onMessage) {
    socket.async_read_some(
        asio::buffer(buffer), [this, onMessage](asio::error_code error, size_t n) {
          if (error) return;
          // TCP has no message borders: one read may bring part of a frame or several, and a frame
          // may hold several messages.
          assembler.Feed(
              std::span<const uint8_t>(buffer.data(), n),
              [&](std::span<const uint8_t> frame) { engine::ForEachMessage(frame, onMessage); });
          Read(onMessage);
        });
  }
  void Write(std::vector<uint8_t> bytes, uint64_t* counter) {
    pending.push_back(std::move(bytes));
    // Asio forbids overlapping async_write calls on one stream. A size of 1 means nothing was
    // under way, so writing starts here; a second buffer finds size 2 and waits for the first
    // handler to start it.
    if (pending.size() == 1) WriteNext(counter);
  }
  void WriteNext(uint64_t* counter) {
    // The buffer is not copied, so the front element has to live until the handler pops it. Adding
    // to the back of a deque does not move it.
    asio::async_write(socket, asio::buffer(pending.front()),
                      [this, counter](asio::error_code error, size_t n) {
                        if (error) return;
                        if (counter) *counter += n;
                        pending.pop_front();
                        if (!pending.empty()) WriteNext(counter);
                      });
  }
  tcp::socket socket;
  engine::FrameAssembler assembler;
  std::array<uint8_t, 64 * 1024> buffer{};
  std::deque<std::vector<uint8_t>> pending;
};

void Poll(asio::io_context& io) {
  // An io_context that ran out of work stays stopped, and poll would then return without running a
  // handler. poll itself does not wait.
  io.restart();
  io.poll();
}

void BM_RelayRawAsio(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Separate contexts let the server's handlers run, and be timed, apart from the clients'.
  asio::io_context serverIo;
  asio::io_context clientIo;
  tcp::acceptor acceptor(serverIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  std::vector<std::unique_ptr<RawLink>> serverSide;
  std::vector<std::unique_ptr<RawLink>> clientSide;
  for (int i = 0; i < n; ++i) {
    tcp::socket client(clientIo);
    // The acceptor is already listening, so the system completes this connect before accept is
    // called, and one thread can do both. Accepting in turn keeps index i the same on both sides.
    client.connect(acceptor.local_endpoint());
    serverSide.push_back(std::make_unique<RawLink>(acceptor.accept()));
    clientSide.push_back(std::make_unique<RawLink>(std::move(client)));
  }

  // The server relays each command as a client call into every client's batch.
  int64_t relayed = 0;
  std::vector<std::vector<uint8_t>> batches(n);
  // Appends the command to all batches with its length in front, then turns its type byte from
  // command to client call. The position is kept as an index because the insert may move the
  // batch's storage.
  auto relay = [&](std::span<const uint8_t> command) {
    ++relayed;
    engine::NetworkWriter length;
    length.WritePackedUInt64(command.size());
    for (auto& batch : batches) {
      batch.insert(batch.end(), length.data().begin(), length.data().end());
      size_t at = batch.size();
      batch.insert(batch.end(), command.begin(), command.end());
      batch[at] = static_cast<uint8_t>(engine::MessageType::kClientCall);
    }
  };
  for (auto& link : serverSide) link->Read(relay);
  std::vector<int64_t> received(n, 0);
  for (int i = 0; i < n; ++i) {
    clientSide[i]->Read([&received, i](std::span<const uint8_t>) { ++received[i]; });
  }
  std::vector<std::vector<uint8_t>> commands;
  for (int i = 0; i < n; ++i) {
    // The framed commands are built once, ahead of the timed rounds, with net ids 1 to n.
    engine::FrameBatcher batch(1 << 20);
    batch.Add(CommandMessage(static_cast<uint32_t>(i + 1)));
    commands.push_back(Framed(batch.Take().front()));
  }

  double cpu = 0;
  uint64_t bytes = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    int64_t relayedBefore = relayed;
    for (int i = 0; i < n; ++i) {
      clientSide[i]->Write(commands[i], nullptr);
      Poll(clientIo);
    }
    while (relayed - relayedBefore < n) {
      double start = ThreadCpuNs();
      Poll(serverIo);
      cpu += ThreadCpuNs() - start;
    }
    double start = ThreadCpuNs();
    for (int i = 0; i < n; ++i) {
      // By now a batch holds this round's n calls, which leave as one frame. It must be emptied
      // before the next round, or old calls would be sent again.
      serverSide[i]->Write(Framed(batches[i]), &bytes);
      batches[i].clear();
    }
    Poll(serverIo);
    cpu += ThreadCpuNs() - start;
    for (int i = 0; i < n; ++i) {
      while (received[i] < (rounds + 1) * n) {
        double again = ThreadCpuNs();
        // A large write may need several polls, with the client reading in between to make room in
        // the socket.
        Poll(serverIo);
        cpu += ThreadCpuNs() - again;
        Poll(clientIo);
      }
    }
    ++rounds;
  }
  double messages = static_cast<double>(rounds) * n * n;
  state.counters["cpu_ns_per_msg"] = cpu / messages;
  state.counters["wire_bytes_per_msg"] = static_cast<double>(bytes) / messages;
}

}  // namespace

BENCHMARK(BM_RelayEngine)
    ->Name("BM_Relay/Engine")
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayRawAsio)
    ->Name("BM_Relay/RawAsio")
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
