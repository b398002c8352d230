/*
 * Keeps the process-wide table of remote calls and turns calls into messages and back. Sending
 * checks that the right side is running, then WriteCall puts the message type, net id, behaviour
 * index and call id ahead of the already encoded arguments. On receipt, ReadCallTarget reads the
 * last three of those fields and uses FindRemoteCall to pick the entry whose class matches the
 * target. The reader is then left at the arguments, ready for the entry's invoke.
 */
#include "engine/net/remote_call.h"
#include "engine/net/remote_calls.h"

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/messages.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"

namespace engine {

namespace {
// Filled while the call handles are built at start-up, read-only afterwards.
std::multimap<uint16_t, RemoteCallEntry>& Table() {
  // A function-local static is built on first use, so handles that register during static
  // initialisation find it ready whichever source file is initialised first. A multimap is needed
  // because different names can hash to the same 16-bit id.
  static std::multimap<uint16_t, RemoteCallEntry> table;
  return table;
}

// Index of the behaviour on its identity, or -1 when the object is not spawned.
int BehaviourIndex(NetworkBehaviour& self, NetworkIdentity*& identity) {
  identity = self.netIdentity();
  if (!identity || identity->netId() == 0) return -1;
  const auto& behaviours = identity->behaviours();
  for (size_t i = 0; i < behaviours.size(); ++i) {
    if (behaviours[i] == &self) return static_cast<int>(i);
  }
  return -1;
}

// Returns false with a warning before anything is written, so the callers send only a complete
// message.
bool WriteCall(NetworkWriter& message, MessageType type, NetworkBehaviour& self, uint16_t id,
               const std::string& name, const NetworkWriter& arguments) {
  NetworkIdentity* identity = nullptr;
  int index = BehaviourIndex(self, identity);
  if (index < 0) {
    self.world().log().Warning(name + " not sent: '" + self.gameObject().name + "' is not spawned");
    return false;
  }
  message.WriteByte(static_cast<uint8_t>(type));
  message.WritePackedUInt32(identity->netId());
  message.WritePackedUInt32(static_cast<uint32_t>(index));
  message.WriteUInt16(id);
  message.WriteBytes(arguments.data().data(), arguments.size());
  return true;
}

// A server that exists but is not active counts as none, which makes the server-side sends log an
// error instead of going out.
NetworkServer* ActiveServer(NetworkBehaviour& self) {
  NetworkServer* server = self.world().TryGet<NetworkServer>();
  return server && server->active() ? server : nullptr;
}
}  // namespace

// Both ends compute the id from the names, so renaming a class or method changes the wire format.
uint16_t RemoteCallId(std::string_view className, std::string_view methodName) {
  uint32_t hash = 2166136261u;  // FNV-1a of "Class.Method"
  auto mix = [&](std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  };
  mix(className);
  mix(".");
  mix(methodName);
  // Folds the upper half into the lower, so all 32 bits of the hash affect the 16-bit id.
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

void RegisterRemoteCall(RemoteCallEntry entry) {
  uint16_t id = entry.id;
  Table().emplace(id, std::move(entry));
}

// Entries sharing an id are told apart by class: two calls with equal ids on unrelated classes
// both work. If the target accepts both, for example one from its base class and one from its own,
// the choice is ambiguous, so an error is logged and the result is nullptr.
const RemoteCallEntry* FindRemoteCall(NetworkBehaviour& target, uint16_t id) {
  auto [first, last] = Table().equal_range(id);
  const RemoteCallEntry* found = nullptr;
  for (auto it = first; it != last; ++it) {
    if (!it->second.accepts(target)) continue;
    if (found) {
      target.world().log().Error("Calls " + found->className + "." + found->methodName + " and " +
                                 it->second.className + "." + it->second.methodName +
                                 " share a wire id; rename one");
      return nullptr;
    }
    found = &it->second;
  }
  return found;
}

std::vector<const RemoteCallEntry*> RemoteCalls() {
  std::vector<const RemoteCallEntry*> calls;
  // The pointers refer to entries inside the table, and multimap nodes do not move when others are
  // added.
  for (const auto& [id, entry] : Table()) calls.push_back(&entry);
  return calls;
}

namespace detail {

void LogNotSent(const NetworkBehaviour& self, const std::string& name,
                const NetworkWriteError& error) {
  self.world().log().Error(name + " not sent: " + error.what());
}

// Needs a connected client in this world; a host qualifies only if its own client is connected.
// WriteCall has already logged the reason when it returns false.
void SendCommand(NetworkBehaviour& self, uint16_t id, const std::string& name,
                 const NetworkWriter& arguments) {
  NetworkClient* client = self.world().TryGet<NetworkClient>();
  if (!client || !client->isConnected()) {
    self.world().log().Error("Command function " + name + " called on server.");
    return;
  }
  NetworkWriter message;
  if (WriteCall(message, MessageType::kCommand, self, id, name, arguments)) client->Send(message);
}

void SendClientCall(NetworkBehaviour& self, uint16_t id, const std::string& name,
                    const NetworkWriter& arguments) {
  NetworkServer* server = ActiveServer(self);
  if (!server) {
    self.world().log().Error("RPC Function " + name + " called on client.");
    return;
  }
  NetworkWriter message;
  if (WriteCall(message, MessageType::kClientCall, self, id, name, arguments)) {
    server->SendToReady(message);
  }
}

void SendTargetCall(NetworkBehaviour& self, NetworkConnection* target, uint16_t id,
                    const std::string& name, const NetworkWriter& arguments) {
  NetworkServer* server = ActiveServer(self);
  if (!server) {
    self.world().log().Error("TargetRPC Function " + name + " called on client.");
    return;
  }
  // Checked after the server, so a call made on a client reports the wrong side and not the
  // missing connection.
  if (!target) {
    self.world().log().Error("TargetRPC " + name + " has no connection to go to");
    return;
  }
  NetworkWriter message;
  if (WriteCall(message, MessageType::kTargetCall, self, id, name, arguments)) {
    server->SendTo(*target, message);
  }
}

}  // namespace detail
CallTarget ReadCallTarget(NetworkReader& reader, const IdentityLookup& lookup) {
  // All three fields are read before any lookup, in the order WriteCall wrote them, so a short
  // message fails the same way whether or not the object still exists.
  uint32_t netId = reader.ReadPackedUInt32();
  uint32_t index = reader.ReadPackedUInt32();
  uint16_t callId = reader.ReadUInt16();
  NetworkIdentity* identity = lookup.FindIdentity(netId);
  NetworkBehaviour* target = identity ? identity->behaviour(index) : nullptr;
  if (!target) return {};  // removed meanwhile
  NetworkBehaviour& behaviour = *target;
  const RemoteCallEntry* call = FindRemoteCall(behaviour, callId);
  // An ambiguous id also ends up here, because FindRemoteCall gives nullptr for it.
  if (!call) {
    throw NetworkReadError("unknown remote call " + std::to_string(callId) + " for '" +
                           identity->gameObject().name + "'");
  }
  return {identity, &behaviour, call};
}

}  // namespace engine
