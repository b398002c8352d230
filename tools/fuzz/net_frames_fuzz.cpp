// Feeds arbitrary bytes to a server connection as its TCP stream: frame assembly, message
// batches and every message handler, with a spawned object the connection owns.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/memory_transport.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"

namespace {

// The object the fuzzed connection owns. Its one command mixes a vector, an optional array, a
// string, an object reference and an integer, so the stream can reach the decoding of each kind.
// The handler then writes both synced fields and calls back out, so accepted input drives the
// sending side too.
class Target : public engine::NetworkBehaviour {
 public:
  SyncVar<bool> flag{this};
  SyncVar<std::string> label{this};

  void CmdEverything(engine::Vec3 position, std::optional<std::vector<float>> angles,
                     std::string text, engine::Ref<engine::NetworkIdentity> other, int32_t count) {
    // Text "hi" with count 3, angles present and no object gives "hi3a". The echo below passes the
    // bare text, because this suffix could push a full-length string past the 29 that rpcEcho
    // shares with the command.
    label = text + std::to_string(count) + (angles ? "a" : "") + (other ? "o" : "");
    flag = position.x > 0;
    rpcEcho(*this, text);
  }
  void RpcEcho(std::string) {}

  // The limits pair with the parameters of CmdEverything by position, so a change to either list
  // must be matched in the other.
  static inline const engine::Command<&Target::CmdEverything> cmdEverything{
      "Target",
      "CmdEverything",
      {engine::kWorldCoordinate, {.value = {.maxCount = 11}}, {.maxLength = 29}, engine::kAnyObject,
       {-5, 5}}};
  static inline const engine::ClientCall<&Target::RpcEcho> rpcEcho{"Target", "RpcEcho",
                                                                   {{.maxLength = 29}}};
};

}  // namespace

// Builds a new network and World for each input, so a failing input replays without the ones
// before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::MemoryNetwork network;  // outlives the World, whose transports point at it
  engine::WorldSettings settings;
  settings.echoLog = false;
  engine::World world(settings);
  engine::World::Scope scope(world);
  engine::MemoryTransport* serverSide = nullptr;
  engine::MemoryTransport* clientSide = nullptr;
  world.resources().Register("Fuzz/Target", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<Target>();
  }, engine::Replication::kNetworked);
  world.Build([&] {
    serverSide = &world.CreateObject("Server").AddComponent<engine::MemoryTransport>();
    clientSide = &world.CreateObject("Client").AddComponent<engine::MemoryTransport>();
  });
  // Both ends need the same network before Listen and ClientConnect use it.
  serverSide->network = clientSide->network = &network;
  serverSide->maxFrameSize = 4096;
  engine::NetworkServer& server = world.Get<engine::NetworkServer>();
  server.Listen(*serverSide);
  clientSide->ClientConnect("memory");
  world.Tick(0.02f);
  engine::NetworkConnection* connection = server.FindConnection(1);
  if (!connection) return 0;

  // The first byte picks whether the connection has shaken hands already.
  if (size > 0 && (data[0] & 1)) {
    // An odd first byte such as 3 comes here; an even one such as 2, or an empty input, skips the
    // hello.
    engine::NetworkWriter hello;
    hello.WriteByte(static_cast<uint8_t>(engine::MessageType::kHello));
    hello.WritePackedUInt32(engine::kProtocolVersion);
    engine::FrameBatcher batch(SIZE_MAX);
    batch.Add(hello.data());
    server.HandleFrame(*connection, batch.Take().front());
    engine::NetworkWriter ready;
    ready.WriteByte(static_cast<uint8_t>(engine::MessageType::kReady));
    if (server.FindConnection(1)) server.HandleFrame(*server.FindConnection(1), ready.data());
  }
  // Looked up again by id, since handling a frame may have dropped the connection and left the
  // earlier reference dangling.
  if (engine::NetworkConnection* owner = server.FindConnection(1)) {
    server.Spawn(world.Instantiate(*world.resources().Load("Fuzz/Target")), owner);
  }

  engine::FrameAssembler assembler(serverSide->maxFrameSize);
  if (size > 1) {
    // The first byte is already spent as the switch, so 10 input bytes feed 9 to the stream.
    assembler.Feed(std::span<const uint8_t>(data + 1, size - 1),
                   [&](std::span<const uint8_t> frame) {
                     // One feed can yield several frames, and any of them may end the connection,
                     // hence a lookup per frame.
                     if (engine::NetworkConnection* still = server.FindConnection(1))
                       server.HandleFrame(*still, frame);
                   });
  }
  world.Tick(0.02f);
  return 0;
}
