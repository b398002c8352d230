#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/levels/level.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace vendle {

/// Makes one link between two built pieces: `source` (a button's, lever's or clock's piece, or
/// a gate's) feeds input `input` of `target`. A gate then takes the signal as that source; a
/// door, lamp or switchable hazard follows the source on the server. False, with nothing
/// made, when the pieces' ends refuse the link or the mechanisms behind them are missing.
bool MakeLink(engine::GameObject& source, engine::GameObject& target, uint32_t input = 0);

/// Wires a level built from its document as the document's links say. `built` holds the
/// object of each entry of `level.levelObjects`, in order (nullptr where none was built).
/// A door, lamp or switchable hazard then follows its source on the server; a gate (or a
/// flame jet's gate) takes its linked sources instead of any it came with. A link to a
/// piece that is not there, or one the two pieces cannot make, fails alone with a logged
/// error; the messages of those are returned, the other links are made.
///
/// Links act on the server only, so the host runs this once its level is built; a client
/// needs no links of its own.
std::vector<std::string> RebuildLinks(engine::World& world,
                                      std::span<engine::GameObject* const> built,
                                      const Level& level);

}  // namespace vendle
