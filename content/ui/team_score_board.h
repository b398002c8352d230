#pragma once

#include <span>

#include "engine/render/color.h"

namespace engine {
class World;
}

namespace content {

/// The score of a level played in teams, at the top of the screen (it shows in team levels
/// only): a networked TeamScore with its board, each team in its colour (teams 0 and up).
void BuildTeamScore(engine::World& world, std::span<const engine::Color> teamColors);

}  // namespace content
