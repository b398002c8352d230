#pragma once

#include <array>

#include "engine/render/color.h"
#include "game/common/teams.h"

namespace engine {
class GameObject;
class Resources;
class World;
}  // namespace engine

namespace content {

/// Path of the networked player's template, and of the debris a broken glue joint leaves.
inline constexpr const char* kPlayerPrefab = "Player";
inline constexpr const char* kDebrisPrefab = "Effects/Debris";

/// Team 0 (no team) keeps the figure's own ink; teams 1 and up are told apart by colour.
inline constexpr std::array<engine::Color, vendle::kTeamCount + 1> kTeamColors = {
    engine::Color::Bytes(24, 24, 28), engine::Color::Bytes(214, 56, 56),
    engine::Color::Bytes(52, 104, 214), engine::Color::Bytes(40, 160, 72),
    engine::Color::Bytes(226, 170, 20)};

/// Registers the player and debris templates (after the body template).
void RegisterPlayer(engine::Resources& resources);

/// The player object: a Player with its controller, the pose rig at the object's origin and
/// the name label. The network layer creates one per connection, at the world origin.
void BuildPlayer(engine::GameObject& root);

/// The camera holder at z -10 with the main camera and its pixel-perfect zoom.
void BuildCameraHolder(engine::World& world);

/// The in-game touch overlay: both sticks, the use button (hidden), the camera button and
/// the running and best times.
void BuildTouchOverlay(engine::World& world);

}  // namespace content
