/*
 * Decides which links between pieces are allowed and picks those a built level can make.
 * LinksToMake resolves each link's indices to objects, asks RefusedLink about the pair, then
 * checks that the input is still free. A refused link costs just itself: its reason is logged and
 * collected, and the loop goes on.
 */
#include "game/levels/link_ends.h"

#include <set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/levels/level_objects.h"

namespace vendle {

const LinkEnds* LinkEndsOf(const engine::GameObject& piece) {
  return piece.GetComponent<LinkEnds>();
}

std::optional<std::string> RefusedLink(const engine::GameObject& target, uint32_t input,
                                       const engine::GameObject& source) {
  const std::string targetName = PrefabNameOf(target);
  const std::string sourceName = PrefabNameOf(source);
  const LinkEnds* takes = LinkEndsOf(target);
  const LinkEnds* gives = LinkEndsOf(source);
  // Comes first because the later checks read through `takes`; `gives` gets its own null check
  // below.
  if (!takes || takes->inputs == 0) return "The " + targetName + " takes no link.";
  if (input >= takes->inputs) {
    return "The " + targetName + " has " + std::to_string(takes->inputs) +
           (takes->inputs == 1 ? " input." : " inputs.");
  }
  if (&target == &source) return "A piece cannot feed itself.";
  if (!gives || gives->output == LinkEnds::Output::kNone) {
    return "The " + sourceName + " gives no signal.";
  }
  if (takes->gateInputs && gives->output == LinkEnds::Output::kGate) {
    return "A gate's result cannot feed the " + targetName + "; link a button, lever or clock.";
  }
  return std::nullopt;
}

std::vector<LevelLink> LinksToMake(std::span<engine::GameObject* const> built, const Level& level,
                                   engine::Log& log, std::vector<std::string>& failures) {
  // An index past the end and an object that was not built both come out as nullptr, so one test
  // covers them.
  auto pieceAt = [&](uint32_t index) { return index < built.size() ? built[index] : nullptr; };
  std::vector<LevelLink> made;
  std::set<std::pair<uint32_t, uint32_t>> fed;  // (piece, input) a link feeds already
  for (size_t i = 0; i < level.links.size(); ++i) {
    const LevelLink& link = level.links[i];
    engine::GameObject* target = pieceAt(link.target);
    engine::GameObject* source = pieceAt(link.source);
    std::optional<std::string> refused;
    if (!target || !source) {
      refused = "the level has no piece at index " +
                std::to_string(target ? link.source : link.target) + ".";
    } else if (!(refused = RefusedLink(*target, link.input, *source)) &&
               !fed.insert({link.target, link.input}).second) {
      refused = "input " + std::to_string(link.input + 1) + " of the " + PrefabNameOf(*target) +
                " is linked already.";
    }
    if (!refused) {
      made.push_back(link);
      continue;
    }
    // Messages count from 1 and the data from 0: level.links[2] is reported as "Link 3".
    failures.push_back("Link " + std::to_string(i + 1) + " left out: " + *refused);
    log.Error(failures.back());
  }
  return made;
}

}  // namespace vendle
