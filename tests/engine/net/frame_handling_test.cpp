/*
 * Feeds hand-made frames to servers and clients over an in-memory transport and checks what each
 * handles, refuses, logs or disconnects. Message builds one message, Frame packs several into a
 * frame, and Fixture carries that frame from a raw client to a real server and records the
 * replies. Nothing moves until a world ticks or a transport is polled, so tests alternate sending
 * and stepping. Further tests cover the batcher and assembler alone, a send queue that overflows,
 * and a real client fed by a hand-made server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/memory_transport.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_reader.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::LogLevel;
using engine::MessageType;
using engine::NetworkWriter;
using Bytes = std::vector<uint8_t>;

// Starts a message with its type byte; callers append the payload. Left as it is, a type that
// needs a payload becomes a truncated message, which several tests rely on.
NetworkWriter Message(MessageType type) {
  NetworkWriter writer;
  writer.WriteByte(static_cast<uint8_t>(type));
  return writer;
}

NetworkWriter Hello(uint32_t version) {
  NetworkWriter hello = Message(MessageType::kHello);
  hello.WritePackedUInt32(version);
  return hello;
}

// The unlimited size keeps all messages in one frame, so front() is the whole batch. Pass at least
// one message, since front() needs a frame to return.
Bytes Frame(const std::vector<NetworkWriter>& messages) {
  engine::FrameBatcher batch(SIZE_MAX);
  for (const NetworkWriter& message : messages) batch.Add(message.data());
  return batch.Take().front();
}

// Records what a hand-driven client receives.
struct Recorder : engine::TransportClientEvents {
  void OnClientConnected() override { connected = true; }
  // A span does not own its bytes, so each message is copied to stay readable after the callback.
  // A frame counts once however many messages it holds.
  void OnClientFrame(std::span<const uint8_t> frame) override {
    ++frames;
    engine::ForEachMessage(frame, [&](std::span<const uint8_t> message) {
      messages.emplace_back(message.begin(), message.end());
    });
  }
  void OnClientDisconnected() override { disconnected = true; }
  // The type is a message's first byte; an empty message has none and must be skipped before
  // indexing.
  bool Received(MessageType type) const {
    for (const Bytes& message : messages) {
      if (!message.empty() && message[0] == static_cast<uint8_t>(type)) return true;
    }
    return false;
  }
  bool connected = false;
  bool disconnected = false;
  int frames = 0;
  std::vector<Bytes> messages;
};

// A server over the memory transport and a raw client that sends hand-made frames.
struct Fixture {
  // Both transports need the shared network before the server starts and the client connects. The
  // closing Step lets the server accept the connection and the recorder see it, so tests begin
  // connected but without a handshake.
  Fixture() {
    server.Build([&] {
      engine::GameObject& session = server.CreateObject("Session");
      serverTransport = &session.AddComponent<engine::MemoryTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    serverTransport->network = &network;
    // Small enough for a test to exceed with a 2048-byte frame.
    serverTransport->maxFrameSize = 1024;
    EXPECT_TRUE(manager->StartServer());
    engine::World::Scope scope(raw);
    raw.Build([&] {
      clientTransport = &raw.CreateObject("Raw").AddComponent<engine::MemoryTransport>();
    });
    clientTransport->network = &network;
    clientTransport->ClientConnect("memory");
    Step();
  }

  // The server ticks before the client polls, so a reply sent during a tick can be recorded in the
  // same round. The scope is reopened for each poll and closes before the next server tick.
  void Step(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      server.Tick(1.0f / 60);
      engine::World::Scope scope(raw);
      clientTransport->ClientPoll(recorder);
    }
  }

  void Send(const Bytes& frame) { clientTransport->ClientSend(frame); }

  // Declared before the worlds so that it is destroyed after them, because their transports hold
  // pointers to it.
  engine::MemoryNetwork network;
  engine::World server{testing_support::Quiet()};
  engine::World raw{testing_support::Quiet()};
  engine::MemoryTransport* serverTransport = nullptr;
  engine::MemoryTransport* clientTransport = nullptr;
  engine::NetworkManager* manager = nullptr;
  Recorder recorder;
};

TEST(FrameHandlingTest, MalformedMessageIsDroppedAndTheRestOfTheFrameHandled) {
  Fixture f;
  ASSERT_TRUE(f.recorder.connected);
  // The bad command sits between two good messages: the scene change proves that the Hello before
  // it was handled, the pong that the ping after it was. Type 8 in the log is kCommand.
  NetworkWriter truncatedCommand = Message(MessageType::kCommand);
  truncatedCommand.WritePackedUInt32(1);  // netId, then nothing
  NetworkWriter ping = Message(MessageType::kPing);
  ping.WriteUInt64(1234);
  f.Send(Frame({Hello(engine::kProtocolVersion), truncatedCommand, ping}));
  f.Step();
  EXPECT_TRUE(f.server.log().Contains(LogLevel::kError, "a malformed message of type 8"));
  EXPECT_TRUE(f.recorder.Received(MessageType::kSceneChange));
  EXPECT_TRUE(f.recorder.Received(MessageType::kPong));
  EXPECT_FALSE(f.recorder.disconnected);
}

TEST(FrameHandlingTest, ProtocolMismatchIsToldWhyAndDisconnected) {
  Fixture f;
  f.Send(Frame({Hello(engine::kProtocolVersion + 1)}));
  f.Step(3);
  // This must stop the test on failure, because back() below needs a message. The refusal also has
  // to be the last message recorded; its type byte is skipped to reach the reason.
  ASSERT_TRUE(f.recorder.Received(MessageType::kDisconnect));
  engine::NetworkReader reader(f.recorder.messages.back());
  reader.ReadByte();
  EXPECT_NE(reader.ReadString().value_or("").find("Version mismatch"), std::string::npos);
  EXPECT_TRUE(f.recorder.disconnected);
  EXPECT_TRUE(f.manager->server().connections().empty());
}

TEST(FrameHandlingTest, MessagesBeforeTheHandshakeAreRefused) {
  Fixture f;
  // The message is well formed; only its place before the Hello makes it a reason to disconnect.
  f.Send(Frame({Message(MessageType::kReady)}));
  f.Step(3);
  EXPECT_TRUE(f.recorder.disconnected);
}

TEST(FrameHandlingTest, FrameOverTheLimitDisconnectsOnlyThatConnection) {
  Fixture f;
  f.Send(Bytes(2048, 0));
  f.Step(3);
  EXPECT_TRUE(f.recorder.disconnected);
  EXPECT_TRUE(f.server.log().Contains(LogLevel::kError, "over the size limit"));
  EXPECT_TRUE(f.manager->server().active());
}

TEST(FrameHandlingTest, BrokenFrameLayoutKeepsTheMessagesBeforeIt) {
  Fixture f;
  // The appended length 0x50 claims 80 bytes while one follows. The complete Hello ahead of it
  // must still take effect, which the scene change shows.
  Bytes frame = Frame({Hello(engine::kProtocolVersion)});
  frame.push_back(0x50);  // a length running past the end
  frame.push_back(0x0B);
  f.Send(frame);
  f.Step();
  EXPECT_TRUE(f.recorder.Received(MessageType::kSceneChange));
  EXPECT_TRUE(f.server.log().Contains(LogLevel::kError, "broken frame"));
}

// Another raw client on the fixture's network.
struct Guest {
  // The guest's transport points into the fixture's network, so a guest must be declared after the
  // fixture and destroyed before it.
  explicit Guest(Fixture& f) {
    world.Build(
        [&] { transport = &world.CreateObject("Guest").AddComponent<engine::MemoryTransport>(); });
    transport->network = &f.network;
    transport->ClientConnect("memory");
  }
  // Fixture::Step polls only the fixture's own client, so tests call this themselves to see what a
  // guest received.
  void Poll() { transport->ClientPoll(recorder); }

  engine::World world{testing_support::Quiet()};
  engine::MemoryTransport* transport = nullptr;
  Recorder recorder;
};

// Before the handshake one bad message ends the connection; a flood costs one log line.
TEST(HostileInputTest, UnauthenticatedConnectionIsDroppedAtItsFirstMalformedMessage) {
  // Each zero byte is the length of an empty message, so the first frame holds 1000 messages
  // without a type. At 1000 bytes it stays under the 1024-byte limit, so the size check cannot be
  // what ends the connection.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"zero-length messages", Bytes(1000, 0x00)},
      {"a truncated handshake", Frame({Message(MessageType::kHello)})},
      {"an unknown type", Frame({Message(static_cast<MessageType>(0xEE))})},
  };
  for (const auto& [what, frame] : cases) {
    Fixture f;
    // Drops the lines written during setup, so the count below covers only the bad frame.
    f.server.log().Clear();
    f.Send(frame);
    f.Step(3);
    EXPECT_TRUE(f.recorder.disconnected) << what;
    EXPECT_LE(f.server.log().Count(LogLevel::kError), 1) << what;
  }
}

TEST(HostileInputTest, MalformedMessagesAfterTheHandshakeAreLoggedOncePerKindUntilTheBudget) {
  Fixture f;
  f.Send(Frame({Hello(engine::kProtocolVersion)}));
  f.Step();
  f.server.log().Clear();
  // Both kinds draw on one budget. If it were 10, five truncated and five unknown messages would
  // use it up without going over, and ten more truncated ones would make 20. All the steps
  // together take under a tenth of a second, so they fall within the same second. A bad message
  // takes two bytes in the frame, so a budget near 512 would meet the frame size limit first.
  const int budget = f.manager->server().malformedBudget;
  NetworkWriter truncated = Message(MessageType::kCommand);
  NetworkWriter unknown = Message(static_cast<MessageType>(0xEE));

  f.Send(Frame(std::vector<NetworkWriter>(budget / 2, truncated)));
  f.Send(Frame(std::vector<NetworkWriter>(budget / 2, unknown)));
  f.Step();
  EXPECT_FALSE(f.recorder.disconnected) << "within the budget the connection stays";
  EXPECT_EQ(f.server.log().Count(LogLevel::kError), 2) << "one line for each kind";

  f.Send(Frame(std::vector<NetworkWriter>(budget, truncated)));
  f.Step(3);
  EXPECT_TRUE(f.recorder.disconnected);
  EXPECT_TRUE(f.server.log().Contains(LogLevel::kError, "malformed messages in a second"));
}

TEST(HostileInputTest, HandshakeThatNeverComesTimesOut) {
  Fixture f;
  const float timeout = f.manager->server().handshakeTimeout;
  // The cap of 1000 frames is about 16.7 seconds of world time; a handshakeTimeout longer than
  // that would fail the test.
  for (int frame = 0; frame < 1000 && !f.recorder.disconnected; ++frame) f.Step(1);
  EXPECT_TRUE(f.recorder.disconnected);
  // Guards the other side: the connection must not be dropped before the timeout has passed.
  EXPECT_GE(f.server.time().unscaledTime, timeout);
  f.Step();
  EXPECT_TRUE(f.manager->server().connections().empty());
}

TEST(HostileInputTest, IdleConnectionsHoldingEverySlotNeverLockOutARealClient) {
  Fixture f;  // its own raw client stays silent
  f.serverTransport->maxConnections = 4;
  // Guests stay alive in this vector, so none frees its slot by being destroyed. With the
  // fixture's own client, seven silent connections compete for four slots.
  std::vector<std::unique_ptr<Guest>> idle;
  for (int i = 0; i < 6; ++i) {
    idle.push_back(std::make_unique<Guest>(f));
    f.Step(1);
  }
  Guest player(f);
  // The player connects last and needs this step to be accepted before it sends its Hello. It can
  // only get in if a silent connection gives way.
  f.Step(1);
  player.Poll();
  player.transport->ClientSend(Frame({Hello(engine::kProtocolVersion)}));
  f.Step(2);
  player.Poll();
  EXPECT_TRUE(player.recorder.Received(MessageType::kSceneChange));
  EXPECT_FALSE(player.recorder.disconnected);
  EXPECT_LE(f.manager->server().connections().size(), 4u);
}

TEST(FrameBatcherTest, SplitsAtTheFrameSizeAndRefusesOversizeMessages) {
  // A message costs its own bytes plus one for its length here. Two messages of four fill the ten
  // bytes exactly, and the third opens a second frame.
  engine::FrameBatcher batch(10);
  Bytes four(4, 7);
  EXPECT_TRUE(batch.Add(four));
  EXPECT_TRUE(batch.Add(four));  // 5 + 5 bytes: one frame
  EXPECT_TRUE(batch.Add(four));
  // Ten bytes plus the length make eleven, which fits no frame. The refusal must leave the
  // messages already queued alone, so two frames still come out.
  EXPECT_FALSE(batch.Add(Bytes(10, 1)));
  auto frames = batch.Take();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].size(), 10u);
  EXPECT_TRUE(batch.empty());
}

TEST(FrameAssemblerTest, ReassemblesSplitStreamAndRejectsOversizeFrames) {
  engine::FrameAssembler assembler(8);
  std::vector<Bytes> frames;
  auto collect = [&](std::span<const uint8_t> frame) {
    frames.emplace_back(frame.begin(), frame.end());
  };
  // Each frame follows a four-byte little-endian length that does not count itself. The first feed
  // ends after 'a', so the assembler has to keep a partial frame until the rest arrives.
  Bytes stream = {3, 0, 0, 0, 'a', 'b', 'c', 1, 0, 0, 0, 'd'};
  EXPECT_TRUE(assembler.Feed(std::span(stream).first(5), collect));
  EXPECT_TRUE(assembler.Feed(std::span(stream).subspan(5), collect));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Bytes{'a', 'b', 'c'}));
  // A length of 9 exceeds the limit of 8 and is refused from the prefix alone, before any of the
  // body arrives.
  Bytes oversize = {9, 0, 0, 0};
  EXPECT_FALSE(assembler.Feed(oversize, collect));
}

}  // namespace

namespace {

// Keeps connection ids in the order the transport reports them. Frames are ignored because the
// tests using it only send from the server side.
struct ServerRecorder : engine::TransportServerEvents {
  void OnServerConnected(int id) override { connected.push_back(id); }
  void OnServerFrame(int, std::span<const uint8_t>) override {}
  void OnServerDisconnected(int id) override { disconnected.push_back(id); }
  std::vector<int> connected;
  std::vector<int> disconnected;
};

TEST(MemoryTransportTest, ConnectionThatCannotKeepUpIsDroppedOthersGoOn) {
  engine::MemoryNetwork network;
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope(world);
  engine::MemoryTransport* server = nullptr;
  engine::MemoryTransport* slow = nullptr;
  engine::MemoryTransport* fast = nullptr;
  world.Build([&] {
    server = &world.CreateObject("Server").AddComponent<engine::MemoryTransport>();
    slow = &world.CreateObject("Slow").AddComponent<engine::MemoryTransport>();
    fast = &world.CreateObject("Fast").AddComponent<engine::MemoryTransport>();
  });
  server->network = slow->network = fast->network = &network;
  // One unread 60-byte frame fits, but a second makes 120 and overflows the queue. The fast client
  // polls after every send, so its queue never holds more than one frame.
  server->maxSendQueueBytes = 100;
  ASSERT_TRUE(server->ServerStart());
  slow->ClientConnect("memory");
  fast->ClientConnect("memory");
  ServerRecorder events;
  server->ServerPoll(events);
  ASSERT_EQ(events.connected.size(), 2u);

  Recorder fastEvents;
  Bytes frame(60, 1);
  for (int i = 0; i < 3; ++i) {
    // Ids follow the order of connecting, so 1 is the slow client and 2 the fast one. The third
    // round still sends to 1 after its queue overflowed, which must do no harm.
    server->ServerSend(1, frame);  // the slow client never reads
    server->ServerSend(2, frame);
    fast->ClientPoll(fastEvents);
  }
  // The drop is reported through the server's events, so it takes another poll to see it.
  server->ServerPoll(events);
  EXPECT_EQ(events.disconnected, std::vector<int>{1});
  EXPECT_FALSE(fastEvents.disconnected);
  EXPECT_EQ(fastEvents.frames, 3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::kWarning, "cannot keep up"));
}

}  // namespace

namespace {

// A behaviour with one synced value and one method for each kind of remote call. All three methods
// raise the same counter, so a test can tell how many calls ran, and awake shows that the object
// was brought fully to life. The names given to the static call objects must match those Call
// passes to RemoteCallId.
class Wakes : public engine::NetworkBehaviour {
 public:
  SyncVar<std::string> label{this};
  void Awake() override { awake = true; }
  void CmdPoke() { ++calls; }
  void RpcPoke() { ++calls; }
  void TargetPoke() { ++calls; }
  static inline const engine::Command<&Wakes::CmdPoke> cmdPoke{"Wakes", "CmdPoke"};
  static inline const engine::ClientCall<&Wakes::RpcPoke> rpcPoke{"Wakes", "RpcPoke"};
  static inline const engine::TargetCall<&Wakes::TargetPoke> targetPoke{"Wakes", "TargetPoke"};
  bool awake = false;
  int calls = 0;
};

// Writes the header of a remote call, ending in the method's 16-bit id. No arguments follow, since
// the poke methods take none.
NetworkWriter Call(MessageType type, uint32_t netId, const char* method) {
  NetworkWriter message = Message(type);
  message.WritePackedUInt32(netId);
  message.WritePackedUInt32(0);
  message.WriteUInt16(engine::RemoteCallId("Wakes", method));
  return message;
}

// A client driven by a hand-made server over the memory transport.
TEST(ClientFrameHandlingTest, SpawnThatFailsToDecodeLeavesNoHalfBuiltObject) {
  engine::MemoryNetwork network;
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope(world);
  // The spawn message carries only this name, so the client must have the prefab registered before
  // one arrives.
  world.resources().Register("Props/Sign", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<Wakes>();
  }, engine::Replication::kNetworked);
  engine::MemoryTransport* server = nullptr;
  engine::MemoryTransport* client = nullptr;
  world.Build([&] {
    server = &world.CreateObject("Server").AddComponent<engine::MemoryTransport>();
    client = &world.CreateObject("Client").AddComponent<engine::MemoryTransport>();
  });
  server->network = client->network = &network;
  server->ServerStart();
  world.Get<engine::NetworkClient>().Connect(*client, "memory");
  ServerRecorder events;
  // The server has to accept the connection, which becomes id 1, before the client's tick can
  // learn that it is connected.
  server->ServerPoll(events);
  world.Tick(0.02f);

  auto spawn = [](uint32_t netId, const std::string& label) {
    NetworkWriter message = Message(MessageType::kSpawn);
    message.WritePackedUInt32(netId);
    message.WriteByte(0);
    message.WritePackedUInt64(0);
    message.WriteString("Props/Sign");
    message.WriteVector3({});
    message.WriteFloat(0);
    message.WriteBool(true);  // the sign's one behaviour is there
    // The label goes last, so cutting bytes off the end of the message damages only this string.
    message.WriteString(label);
    return message;
  };
  NetworkWriter scene = Message(MessageType::kSceneChange);
  scene.WriteString("");
  NetworkWriter broken = spawn(1, "cut");
  // "cut" is written as a two-byte length and three characters. Without the last two, the length
  // still promises three but only 'c' is left, so decoding fails after the prefab name and
  // position have been read.
  Bytes cut(broken.data().begin(), broken.data().end() - 2);
  NetworkWriter cutMessage;
  cutMessage.WriteBytes(cut.data(), cut.size());
  server->ServerSend(1, Frame({scene, cutMessage, spawn(2, "whole")}));
  world.Tick(0.02f);
  world.Tick(0.02f);

  std::vector<Wakes*> signs = world.FindObjectsOfType<Wakes>();
  // A second sign here would be the remains of the broken spawn. The one found must come from the
  // message after it in the same frame.
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_EQ(signs[0]->label.value(), "whole");
  EXPECT_TRUE(signs[0]->awake);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::kError, "a malformed message of type 5"));

  // A command has no business on a client; client and target calls run.
  server->ServerSend(1, Frame({Call(MessageType::kCommand, 2, "CmdPoke"),
                               Call(MessageType::kClientCall, 2, "RpcPoke"),
                               Call(MessageType::kTargetCall, 2, "TargetPoke")}));
  world.Tick(0.02f);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::kError, "Command CmdPoke called on client."));
  // The client call and the target call add one each; 3 would mean the command had run too.
  EXPECT_EQ(signs[0]->calls, 2);
}

TEST(FrameHandlingTest, CallsForClientsAreRefusedOnTheServer) {
  Fixture f;
  f.server.resources().Register("Props/Sign", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<Wakes>();
  }, engine::Replication::kNetworked);
  engine::GameObject* sign = nullptr;
  {
    engine::World::Scope scope(f.server);
    sign = &f.server.Instantiate(*f.server.resources().Load("Props/Sign"));
    f.manager->server().Spawn(*sign);
  }
  // Read after Spawn, so that the calls below carry the id under which the server knows the sign.
  uint32_t netId = sign->GetComponent<engine::NetworkIdentity>()->netId();
  // The Hello leads the frame because anything before the handshake would end the connection and
  // the calls would not be looked at. The command is refused as well, although commands run on
  // servers: Spawn was given no owner for the sign.
  f.Send(Frame({Hello(engine::kProtocolVersion), Call(MessageType::kClientCall, netId, "RpcPoke"),
                Call(MessageType::kTargetCall, netId, "TargetPoke"),
                Call(MessageType::kCommand, netId, "CmdPoke")}));
  f.Step();
  EXPECT_TRUE(f.server.log().Contains(engine::LogLevel::kError, "RPC RpcPoke called on server."));
  EXPECT_TRUE(
      f.server.log().Contains(engine::LogLevel::kError, "TargetRPC TargetPoke called on server."));
  EXPECT_TRUE(f.server.log().Contains(engine::LogLevel::kWarning, "Command CmdPoke refused"));
  EXPECT_EQ(sign->GetComponent<Wakes>()->calls, 0);
}

}  // namespace
