#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/mechanisms/signals.h"

namespace vendle {

enum class LogicType : int32_t { AND = 0, OR = 1 };

/// A gate over boolean sources. Every physics step the server combines the sources' values
/// into `state` and, when the result changed since the previous step, runs OnTrue or OnFalse
/// on every client (the host's own included).
class Logic final : public engine::NetworkBehaviour {
 public:
  engine::EventList OnTrue;
  engine::EventList OnFalse;
  LogicType logicType = LogicType::AND;
  std::vector<engine::Ref<LogicOutput>> logicOutputs;
  /// The server's result of the previous step.
  bool lastState = false;
  SyncVar<bool> state{this};

  /// AND: every source true (true without sources); OR: any source true (false without
  /// sources); no result for any other type. Missing sources are skipped.
  std::optional<bool> Evaluate() const;

  void FixedUpdate() override;

  void RpcInvokeOnTrue();
  void RpcInvokeOnFalse();
  static const engine::ClientCall<&Logic::RpcInvokeOnTrue> rpcInvokeOnTrue;
  static const engine::ClientCall<&Logic::RpcInvokeOnFalse> rpcInvokeOnFalse;
};

}  // namespace vendle
