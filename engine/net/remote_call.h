#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/call_limits.h"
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
  /// Reads every argument and checks it against the call's limits, then calls the method and
  /// gives nullopt. A message with bytes past its arguments or an argument beyond its limit
  /// is refused: nothing runs and the reason comes back (to follow "a Class.Method ...").
  /// A short read throws NetworkReadError, before the call too.
  std::function<std::optional<std::string>(NetworkBehaviour& target, NetworkReader& arguments)>
      invoke;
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

/// One Limit for each argument of a call taking `Arguments`.
template <class Arguments>
struct LimitsOf;
template <class... P>
struct LimitsOf<std::tuple<P...>> {
  using type = std::tuple<Limit<P>...>;
};

/// nullopt when every argument keeps to its limit, else the first that does not and why.
template <class... P>
std::optional<std::string> CheckArguments(std::tuple<P...>& values,
                                          const std::tuple<Limit<P>...>& limits) {
  const char* reason = nullptr;
  size_t failed = 0;
  auto check = [&](auto& value, const auto& limit, size_t index) {
    if (reason) return;
    reason = limit.Check(value);
    failed = index;
  };
  [&]<size_t... I>(std::index_sequence<I...>) {
    (check(std::get<I>(values), std::get<I>(limits), I), ...);
  }(std::index_sequence_for<P...>{});
  if (!reason) return std::nullopt;
  return "with argument " + std::to_string(failed + 1) + " that " + reason;
}

template <auto Method>
std::optional<std::string> Invoke(
    NetworkBehaviour& target, NetworkReader& reader,
    const typename LimitsOf<typename MethodTraits<decltype(Method)>::Arguments>::type& limits) {
  using Traits = MethodTraits<decltype(Method)>;
  auto arguments = ReadArguments(reader, static_cast<typename Traits::Arguments*>(nullptr));
  if (reader.remaining() > 0) {
    return "with " + std::to_string(reader.remaining()) + " bytes past its arguments";
  }
  if (std::optional<std::string> refusal = CheckArguments(arguments, limits)) return refusal;
  auto& self = static_cast<typename Traits::Class&>(target);
  std::apply([&](auto&... values) { (self.*Method)(std::move(values)...); }, arguments);
  return std::nullopt;
}

template <auto Method, class Limits>
RemoteCallEntry MakeEntry(RemoteCallKind kind, const char* className, const char* methodName,
                          Limits limits) {
  using C = typename MethodTraits<decltype(Method)>::Class;
  RemoteCallEntry entry;
  entry.id = RemoteCallId(className, methodName);
  entry.kind = kind;
  entry.className = className;
  entry.methodName = methodName;
  entry.accepts = [](NetworkBehaviour& target) { return dynamic_cast<C*>(&target) != nullptr; };
  entry.invoke = [limits](NetworkBehaviour& target, NetworkReader& reader) {
    return Invoke<Method>(target, reader, limits);
  };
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
  using Limits = typename LimitsOf<typename Traits::Arguments>::type;
  static constexpr bool kTakesNothing = std::tuple_size_v<typename Traits::Arguments> == 0;

  RemoteCall(const char* className, const char* methodName, Limits limits)
      : id_(RemoteCallId(className, methodName)), name_(methodName) {
    RegisterRemoteCall(MakeEntry<Method>(Kind, className, methodName, std::move(limits)));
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

/// A command: called on the owner's client, run on the server. Declare it once per class with
/// one Limit for each argument, in order,
/// `static inline const Command<&Player::CmdSetTeam> cmdSetTeam{"Player", "CmdSetTeam",
/// {kTeamLimit}};` (a call without arguments names no limits), and send with
/// `cmdSetTeam(*this, arguments...)`. The server refuses it from any other connection, and
/// refuses, counting it against the sender's malformed budget, one beyond its limits.
template <auto Method>
class Command : detail::RemoteCall<Method, RemoteCallKind::kCommand> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kCommand>;

 public:
  Command(const char* className, const char* methodName, typename Base::Limits limits)
      : Base(className, methodName, std::move(limits)) {}
  Command(const char* className, const char* methodName) requires Base::kTakesNothing
      : Base(className, methodName, {}) {}
  template <class... A>
  void operator()(typename Base::C& self, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendCommand(self, this->id_, this->name_, writer);
    }
  }
};

/// A client call: called on the server, run on every ready client (the host's own too), each
/// of which refuses one beyond its limits. Declared like a Command.
template <auto Method>
class ClientCall : detail::RemoteCall<Method, RemoteCallKind::kClientCall> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kClientCall>;

 public:
  ClientCall(const char* className, const char* methodName, typename Base::Limits limits)
      : Base(className, methodName, std::move(limits)) {}
  ClientCall(const char* className, const char* methodName) requires Base::kTakesNothing
      : Base(className, methodName, {}) {}
  template <class... A>
  void operator()(typename Base::C& self, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendClientCall(self, this->id_, this->name_, writer);
    }
  }
};

/// A target call: called on the server, run on one connection's client, which refuses one
/// beyond its limits. Declared like a Command.
template <auto Method>
class TargetCall : detail::RemoteCall<Method, RemoteCallKind::kTargetCall> {
  using Base = detail::RemoteCall<Method, RemoteCallKind::kTargetCall>;

 public:
  TargetCall(const char* className, const char* methodName, typename Base::Limits limits)
      : Base(className, methodName, std::move(limits)) {}
  TargetCall(const char* className, const char* methodName) requires Base::kTakesNothing
      : Base(className, methodName, {}) {}
  template <class... A>
  void operator()(typename Base::C& self, NetworkConnection* target, A&&... arguments) const {
    NetworkWriter writer;
    if (this->Write(self, writer, std::forward<A>(arguments)...)) {
      detail::SendTargetCall(self, target, this->id_, this->name_, writer);
    }
  }
};

}  // namespace engine
