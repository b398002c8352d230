/*
 * Combines the sources on the server, reports a changed result through the client calls, then
 * suspends the gate until something it watches changes. Evaluate only reads, so the state is
 * written in one place.
 */
#include "game/mechanisms/logic.h"

#include "engine/core/world.h"

namespace vendle {

std::optional<bool> Logic::Evaluate() const {
  if (logicType != LogicType::AND && logicType != LogicType::OR) return std::nullopt;
  const bool all = logicType == LogicType::AND;
  for (const engine::Ref<LogicOutput>& source : logicOutputs) {
    const LogicOutput* output = source.get();
    if (!output) continue;
    // One false source settles AND, and one true source settles OR, so the rest need no look.
    if (all && !output->value) return false;
    if (!all && output->value) return true;
  }
  return all;
}

void Logic::FixedUpdate() {
  if (!isServer()) return;
  // An unknown type gives no result and leaves the state as it was.
  if (std::optional<bool> result = Evaluate()) state = *result;
  OnEdge(
      state, lastState, [this] { rpcInvokeOnTrue(*this); }, [this] { rpcInvokeOnFalse(*this); });
  // The result holds until a source changes (or goes).
  engine::World& owner = world();
  owner.Suspend(*this);
  owner.ResumeOn(*this, *this);
  // The watched sources are taken from the list on each run, so one added while the gate is
  // suspended needs a Resume, as FeedGate does.
  for (const engine::Ref<LogicOutput>& source : logicOutputs) {
    if (LogicOutput* output = source.get()) owner.ResumeOn(*this, *output);
  }
}

void Logic::RpcInvokeOnTrue() {
  OnTrue.Invoke();
}

void Logic::RpcInvokeOnFalse() {
  OnFalse.Invoke();
}

const engine::ClientCall<&Logic::RpcInvokeOnTrue> Logic::rpcInvokeOnTrue{"Logic",
                                                                         "RpcInvokeOnTrue"};
const engine::ClientCall<&Logic::RpcInvokeOnFalse> Logic::rpcInvokeOnFalse{"Logic",
                                                                           "RpcInvokeOnFalse"};

}  // namespace vendle
