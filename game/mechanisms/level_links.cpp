/*
 * Turns a level's links into references between live components. RebuildLinks passes each link
 * that LinksToMake yields to MakeLink, which checks the pair and finds the source's gate or
 * signal. From there FeedGate writes the signal into a gate's source list, or FollowSource adds a
 * LinkedSwitch beside the target's switchable. Both stages report into one list of failures.
 */
#include "game/mechanisms/level_links.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/levels/level_objects.h"
#include "game/levels/link_ends.h"
#include "game/mechanisms/linked_switch.h"
#include "game/mechanisms/logic.h"
#include "game/mechanisms/signals.h"

namespace vendle {

namespace {

// Feeds the gate's input with the signal; false when either is not where the ends said.
bool FeedGate(engine::GameObject& target, const LinkEnds& ends, uint32_t input,
              LogicOutput* signal) {
  Logic* gate = target.GetComponentInChildren<Logic>();
  if (!gate || !signal) return false;
  // Sized by the piece's input count, not by this link: with 2 inputs, linking input 1 leaves
  // input 0 as it was, or empty, and the gate skips an empty one. The index must be below that
  // count.
  gate->logicOutputs.resize(ends.inputs);
  gate->logicOutputs[input] = signal;
  target.world().Resume(*gate);  // it may be waiting on the sources it had
  return true;
}

// Switches the target's switchable by the signal or the gate's result; false when the target
// has none.
bool FollowSource(engine::GameObject& target, LogicOutput* signal, Logic* gate) {
  LevelSwitchable* switched = target.GetComponentInChildren<LevelSwitchable>();
  // Tested before the follower is added, so a false return leaves the target unchanged.
  if (!switched || (!signal && !gate)) return false;
  auto& follower = switched->gameObject().AddComponent<LinkedSwitch>();
  follower.output = signal;
  follower.gate = gate;
  follower.target = switched;
  return true;
}

}  // namespace

bool MakeLink(engine::GameObject& source, engine::GameObject& target, uint32_t input) {
  if (RefusedLink(target, input, source)) return false;
  const LinkEnds& ends = *LinkEndsOf(target);
  const bool fromGate = LinkEndsOf(source)->output == LinkEnds::Output::kGate;
  Logic* gate = fromGate ? source.GetComponentInChildren<Logic>() : nullptr;
  LogicOutput* signal = fromGate ? nullptr : source.GetComponentInChildren<LogicOutput>();
  // A gate as source leaves the signal null, so FeedGate makes nothing for it.
  return ends.gateInputs ? FeedGate(target, ends, input, signal)
                         : FollowSource(target, signal, gate);
}

std::vector<std::string> RebuildLinks(engine::World& world,
                                      std::span<engine::GameObject* const> built,
                                      const Level& level) {
  std::vector<std::string> failures;
  for (const LevelLink& link : LinksToMake(built, level, world.log(), failures)) {
    engine::GameObject& target = *built[link.target];
    if (!MakeLink(*built[link.source], target, link.input)) {
      failures.push_back("A link left out: the " + PrefabNameOf(target) +
                         " has no mechanism behind its input.");
      world.log().Error(failures.back());
    }
  }
  return failures;
}

}  // namespace vendle
