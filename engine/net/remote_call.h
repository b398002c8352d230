#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/net_serialize.h"
#include "engine/net/network_behaviour.h"

namespace engine {

class NetworkConnection;

enum class RemoteCallKind : uint8_t { kCommand, kClientCall, kTargetCall };

/// One registered command or call: the wire id (a hash of "Class.Method", unique among the
/// calls a class can receive), its names, and how to run it on a received message.
struct RemoteCallEntry {
  uint16_t id = 0;
  RemoteCallKind kind = RemoteCallKind::kCommand;
  std::string className;
  std::string methodName;
  bool (*accepts)(NetworkBehaviour& target) = nullptr;
  /// Reads every argument, then calls the method; throws NetworkReadError before the call.
  void (*invoke)(NetworkBehaviour& target, NetworkReader& arguments) = nullptr;
};

/// The wire id of Class.Method.
uint16_t RemoteCallId(std::string_view className, std::string_view methodName);
/// Adds an entry to the process-wide table (filled once, while the handles below are built).
void RegisterRemoteCall(RemoteCallEntry entry);
/// The call with this id that the target's class can receive, or nullptr.
const RemoteCallEntry* FindRemoteCall(NetworkBehaviour& target, uint16_t id);

/// Where a received remote call goes.
struct CallTarget {
  NetworkIdentity* identity = nullptr;
  NetworkBehaviour* behaviour = nullptr;
  const RemoteCallEntry* call = nullptr;
};
/// Reads the object, behaviour index and call id that start a call message and finds them.
/// Null fields when the object has gone meanwhile (not an error); a call unknown to its class
/// makes the message malformed (NetworkReadError).
CallTarget ReadCallTarget(NetworkReader& reader, const IdentityLookup& lookup);

namespace detail {

template <class>
struct MethodTraits;
template <class C, class... P>
struct MethodTraits<void (C::*)(P...)> {
  using Class = C;
  using Arguments = std::tuple<std::decay_t<P>...>;
};

template <class... P, class... A>
void WriteArguments(NetworkWriter& writer, std::tuple<P...>*, A&&... arguments) {
  static_assert(sizeof...(P) == sizeof...(A), "wrong number of arguments for the call");
  (NetSerializer<P>::Write(writer, static_cast<const P&>(P(std::forward<A>(arguments)))), ...);
}

template <class... P>
std::tuple<P...> ReadArguments(NetworkReader& reader, std::tuple<P...>*) {
  return std::tuple<P...>{NetSerializer<P>::Read(reader)...};  // braces keep the order
}

template <auto Method>
void Invoke(NetworkBehaviour& target, NetworkReader& reader) {
  using Traits = MethodTraits<decltype(Method)>;
  auto arguments = ReadArguments(reader, static_cast<typename Traits::Arguments*>(nullptr));
  auto& self = static_cast<typename Traits::Class&>(target);
  std::apply([&](auto&... values) { (self.*Method)(std::move(values)...); }, arguments);
}

template <auto Method>
RemoteCallEntry MakeEntry(RemoteCallKind kind, const char* className, const char* methodName) {
  using C = typename MethodTraits<decltype(Method)>::Class;
  RemoteCallEntry entry;
  entry.id = RemoteCallId(className, methodName);
  entry.kind = kind;
  entry.className = className;
  entry.methodName = methodName;
  entry.accepts = [](NetworkBehaviour& target) { return dynamic_cast<C*>(&target) != nullptr; };
  entry.invoke = &Invoke<Method>;
  return entry;
}

void SendCommand(NetworkBehaviour& self, uint16_t id, const std::string& name,
                 const NetworkWriter& arguments);
void LogNotSent(const NetworkBehaviour& self, const std::string& name,
                const NetworkWriteError& error);
void SendClientCall(NetworkBehaviour& self, uint16_t id, const std::string& name,
                    const NetworkWriter& arguments);
void SendTargetCall(NetworkBehaviour& self, NetworkConnection* target, uint16_t id,
                    const std::string& name, const NetworkWriter& arguments);

template <auto Method, RemoteCallKind Kind>
class RemoteCall {
 protected:
  using Traits = MethodTraits<decltype(Method)>;
  using C = typename Traits::Class;

  RemoteCall(const char* className, const char* methodName)
      : id_(RemoteCallId(className, methodName)), name_(methodName) {
    RegisterRemoteCall(MakeEntry<Method>(Kind, className, methodName));
  }

  template <class... A>
  bool Write(const C& self, NetworkWriter& writer, A&&... arguments) const {
    try {
      WriteArguments(writer, static_cast<typename Traits::Arguments*>(nullptr),
                     std::forward<A>(arguments)...);
      return true;
    } catch (const NetworkWriteError& error) {
      detail::LogNotSent(self, name_, error);
      return false;
    }
  }

  uint16_t id_;
  std::string name_;
};

}  // namespace detail

/// A command: called on the owner's client, run on the server. Declare it once per class,
/// `static inline const Command<&Player::CmdSync> cmdSync{"Player", "CmdSync"};`, and send
/// with `cmdSync(*this, arguments...)`. The server refuses it from any other connection.
template <auto Method>
class Command : detail::RemoteCall<Method, RemoteCallKind::kCommand> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kCommand>;

 public:
  Command(const char* className, const char* methodName) : Base(className, methodName) {}
  template <class... A>
  void operator()(typename Base::C& self, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendCommand(self, this->id_, this->name_, writer);
    }
  }
};

/// A client call: called on the server, run on every ready client (the host's own too).
template <auto Method>
class ClientCall : detail::RemoteCall<Method, RemoteCallKind::kClientCall> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kClientCall>;

 public:
  ClientCall(const char* className, const char* methodName) : Base(className, methodName) {}
  template <class... A>
  void operator()(typename Base::C& self, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendClientCall(self, this->id_, this->name_, writer);
    }
  }
};

/// A target call: called on the server, run on one connection's client.
template <auto Method>
class TargetCall : detail::RemoteCall<Method, RemoteCallKind::kTargetCall> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kTargetCall>;

 public:
  TargetCall(const char* className, const char* methodName) : Base(className, methodName) {}
  template <class... A>
  void operator()(typename Base::C& self, NetworkConnection* target, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendTargetCall(self, target, this->id_, this->name_, writer);
    }
  }
};

}  // namespace engine
