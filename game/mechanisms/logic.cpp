#include "game/mechanisms/logic.h"

namespace vendle {

std::optional<bool> Logic::Evaluate() const {
  if (logicType != LogicType::AND && logicType != LogicType::OR) return std::nullopt;
  const bool all = logicType == LogicType::AND;
  for (const engine::Ref<LogicOutput>& source : logicOutputs) {
    const LogicOutput* output = source.get();
    if (!output) continue;
    if (all && !output->value) return false;
    if (!all && output->value) return true;
  }
  return all;
}

void Logic::FixedUpdate() {
  if (!isServer()) return;
  if (std::optional<bool> result = Evaluate()) state = *result;
  OnEdge(
      state, lastState, [this] { rpcInvokeOnTrue(*this); }, [this] { rpcInvokeOnFalse(*this); });
}

void Logic::RpcInvokeOnTrue() {
  OnTrue.Invoke();
}

void Logic::RpcInvokeOnFalse() {
  OnFalse.Invoke();
}

}  // namespace vendle
