// Sends every declared command and call with arguments from the input through the wire: the
// input is a run of records [call id: 2 bytes, little-endian][length: 1 byte][argument bytes],
// each sent as a whole, well-addressed call message, so every input reaches the argument
// checks. A command goes from a client's connection to a host World (to an object the client
// owns), a client or target call from the host to the client's World (to any object of its
// class). Both Worlds then step. The session is one host and one client on the in-memory
// network, with one of every networked "Level Prefabs" template spawned.
//
// VENDLE_WIRE_SEEDS=<folder> writes seed records made from a live session (what its player
// and objects send) into the folder, then runs as usual.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/net/network_client.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_calls.h"
#include "game/player/limbs.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"
#include "tests/game/player/session_fixture.h"
#include "tests/support/loopback_only.h"

namespace {

using testing_support::Peer;
using testing_support::Session;

constexpr int kInputsPerSession = 2000;  // then a fresh session, so state cannot drift far

struct Fuzzed {
  Fuzzed() : host(session.StartHost("Host")), client(session.Join("Ann")) {
    session.RunUntilEveryoneHasABody();
    engine::World& world = *host.world;
    engine::World::Scope scope(world);
    world.Get<engine::NetworkServer>().malformedBudget = INT_MAX;  // refusals keep the client
    float x = -60;
    for (const engine::Prefab* prefab : world.resources().LoadAll("Level Prefabs")) {
      // A finish or a checkpoint reached would change the scene under the session.
      if (!prefab->networked || prefab->name == "Finish" || prefab->name == "Checkpoint") continue;
      world.Get<engine::NetworkServer>().Spawn(world.Instantiate(*prefab, {x, 4, 0}, 0));
      x += 4;
    }
    session.Run(0.2f);
    // The client holds a pistol, so its body commands are its own.
    for (auto* body : world.FindObjectsOfType<engine::NetworkRigidbody2D>()) {
      if (body->gameObject().name.find("Pistol") == std::string::npos) continue;
      world.Get<engine::NetworkServer>().SetAuthority(*body->netIdentity(), connection());
      break;
    }
    session.Run(0.1f);
  }

  engine::NetworkConnection* connection() {
    vendle::Player* copy = host.CopyOf(client);
    return copy ? copy->netIdentity()->connectionToClient() : nullptr;
  }
  bool usable() {
    return connection() && client.world->Get<engine::NetworkClient>().isConnected();
  }

  Session session;
  Peer& host;
  Peer& client;
};

// A behaviour of `world` that takes `call`: for a command, one the connection owns.
engine::NetworkBehaviour* TargetFor(engine::World& world, const engine::RemoteCallEntry& call,
                                    engine::NetworkConnection* owner) {
  for (engine::NetworkIdentity* identity : world.FindObjectsOfType<engine::NetworkIdentity>()) {
    if (identity->netId() == 0) continue;
    if (owner && identity->connectionToClient() != owner) continue;
    for (const engine::Ref<engine::NetworkBehaviour>& behaviour : identity->behaviours()) {
      if (behaviour && call.accepts(*behaviour)) return behaviour.get();
    }
  }
  return nullptr;
}

std::vector<uint8_t> CallMessage(engine::MessageType type, engine::NetworkBehaviour& target,
                                 uint16_t id, std::span<const uint8_t> arguments) {
  engine::NetworkIdentity& identity = *target.netIdentity();
  uint32_t index = 0;
  while (identity.behaviours()[index] != &target) ++index;
  engine::NetworkWriter message;
  message.WriteByte(static_cast<uint8_t>(type));
  message.WritePackedUInt32(identity.netId());
  message.WritePackedUInt32(index);
  message.WriteUInt16(id);
  message.WriteBytes(arguments.data(), arguments.size());
  return message.data();
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& message) {
  engine::FrameBatcher batch(SIZE_MAX);
  batch.Add(message);
  return batch.Take().front();
}

const engine::RemoteCallEntry& CallFor(uint16_t id) {
  static const std::vector<const engine::RemoteCallEntry*> calls = engine::RemoteCalls();
  for (const engine::RemoteCallEntry* call : calls) {
    if (call->id == id) return *call;
  }
  return *calls[id % calls.size()];
}

// Sends one call with these argument bytes the way its kind travels.
void Send(Fuzzed& fuzzed, const engine::RemoteCallEntry& call, std::span<const uint8_t> arguments) {
  bool command = call.kind == engine::RemoteCallKind::kCommand;
  Peer& receiver = command ? fuzzed.host : fuzzed.client;
  engine::World::Scope scope(*receiver.world);
  engine::NetworkConnection* owner = command ? fuzzed.connection() : nullptr;
  engine::NetworkBehaviour* target = TargetFor(*receiver.world, call, owner);
  if (!target) return;
  engine::MessageType type = command ? engine::MessageType::kCommand
                             : call.kind == engine::RemoteCallKind::kClientCall
                                 ? engine::MessageType::kClientCall
                                 : engine::MessageType::kTargetCall;
  std::vector<uint8_t> frame = Frame(CallMessage(type, *target, call.id, arguments));
  if (command) {
    receiver.world->Get<engine::NetworkServer>().HandleFrame(*owner, frame);
  } else {
    receiver.world->Get<engine::NetworkClient>().HandleFrame(frame);
  }
}

// ---- seeds ---------------------------------------------------------------------------------

void AddRecord(std::vector<uint8_t>& seed, const char* className, const char* methodName,
               const engine::NetworkWriter& arguments) {
  uint16_t id = engine::RemoteCallId(className, methodName);
  seed.push_back(static_cast<uint8_t>(id & 0xff));
  seed.push_back(static_cast<uint8_t>(id >> 8));
  seed.push_back(static_cast<uint8_t>(arguments.size()));
  seed.insert(seed.end(), arguments.data().begin(), arguments.data().end());
}

void Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& seed) {
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

// The arguments the live session's client would send, one seed per command, and one with a
// record of every call without arguments.
void WriteSeeds(Fuzzed& fuzzed, const std::string& folder) {
  engine::World::Scope scope(*fuzzed.client.world);
  vendle::Player& player = *fuzzed.client.local();
  engine::Vec2 at = testing_support::BodyPosition(player);
  const std::vector<float> pose = player.limbAngles;
  vendle::PlayerInput input{{0.6f, 0.8f, 0}, 0.5f, true, false, true, false, true};
  auto seed = [&](const char* className, const char* methodName, auto write) {
    engine::NetworkWriter arguments;
    write(arguments);
    std::vector<uint8_t> bytes;
    AddRecord(bytes, className, methodName, arguments);
    Save(folder, std::string(className) + "." + methodName, bytes);
  };
  auto sync = [&](engine::NetworkWriter& w) {
    w.WriteVector3({at.x, at.y, 0});
    w.WriteFloatArray(std::optional<std::vector<float>>(pose));
    engine::NetSerializer<vendle::PlayerInput>::Write(w, input);
  };
  auto part = [&](engine::NetworkWriter& w) {
    w.WritePackedInt32(0);
    w.WriteString(std::string(vendle::kLimbNames[3]));
    w.WriteVector2(at);
    w.WriteFloat(35);
    w.WriteVector2({1.5f, -2});
    w.WriteFloat(90);
  };
  seed("Player", "CmdSync", sync);
  seed("Player", "RpcSync", sync);
  seed("Player", "CmdSetName", [](auto& w) { w.WriteString("Ann"); });
  seed("Player", "CmdSetTeam", [](auto& w) { w.WritePackedInt32(1); });
  seed("Player", "CmdBreakJoint", [](auto& w) { w.WriteString(std::string(vendle::kLimbNames[5])); });
  seed("Player", "RpcBreakJoint", [](auto& w) { w.WriteString(std::string(vendle::kLimbNames[5])); });
  seed("Player", "CmdUse", [&](auto& w) { w.WritePackedUInt32(player.netId()); });
  seed("RemainsSync", "CmdPart", part);
  seed("RemainsSync", "RpcPart", part);
  seed("RemainsSync", "TargetPart", part);
  seed("NetworkRigidbody2D", "CmdSync", [&](auto& w) {
    w.WriteVector2(at);
    w.WriteFloat(10);
    w.WriteVector2({0.5f, 0});
    w.WriteFloat(0);
  });
  seed("SyncStamp", "CmdStamp", [](auto& w) { w.WriteUInt64(123456789); });
  std::vector<uint8_t> every;
  for (const engine::RemoteCallEntry* call : engine::RemoteCalls())
    AddRecord(every, call->className.c_str(), call->methodName.c_str(), engine::NetworkWriter());
  Save(folder, "every_call", every);
}

std::unique_ptr<Fuzzed>& Current() {
  static std::unique_ptr<Fuzzed> fuzzed;
  return fuzzed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testing_support::KeepDiscoveryOnLoopback();
  Current() = std::make_unique<Fuzzed>();
  if (const char* folder = std::getenv("VENDLE_WIRE_SEEDS")) WriteSeeds(*Current(), folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int inputs = 0;
  std::unique_ptr<Fuzzed>& fuzzed = Current();
  if (++inputs % kInputsPerSession == 0 || !fuzzed->usable()) {
    fuzzed.reset();
    fuzzed = std::make_unique<Fuzzed>();
  }
  for (size_t at = 0; at + 3 <= size;) {
    uint16_t id = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    Send(*fuzzed, CallFor(id), std::span<const uint8_t>(data + at + 3, length));
    at += 3 + length;
  }
  fuzzed->session.Step();
  for (const auto& peer : fuzzed->session.peers()) peer->world->log().Clear();
  return 0;
}
