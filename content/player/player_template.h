#pragma once

namespace engine {
class GameObject;
class Resources;
class World;
}  // namespace engine

namespace content {

/// Path of the networked player's template, and of the debris a broken glue joint leaves.
inline constexpr const char* kPlayerPrefab = "Player";
inline constexpr const char* kDebrisPrefab = "Effects/Debris";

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
