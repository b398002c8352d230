#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Paths of the mechanism templates in the level editor's folder.
inline constexpr const char* kButtonPrefab = "Level Prefabs/Button";
inline constexpr const char* kLeverPrefab = "Level Prefabs/Lever";
inline constexpr const char* kSineClockPrefab = "Level Prefabs/Sine Clock";
inline constexpr const char* kDoorPrefab = "Level Prefabs/Door";
inline constexpr const char* kSwingingPlatformPrefab = "Level Prefabs/Swinging Platform";
inline constexpr const char* kFreeWheelPrefab = "Level Prefabs/Free Wheel";
inline constexpr const char* kSpinnerPrefab = "Level Prefabs/Spinner";
inline constexpr const char* kDriftingCloudPrefab = "Level Prefabs/Drifting Cloud";
inline constexpr const char* kShipPrefab = "Level Prefabs/Ship";
/// Wired assemblies, each one object.
inline constexpr const char* kButtonDoorPrefab = "Level Prefabs/Button Door";
inline constexpr const char* kTwoLeverGatePrefab = "Level Prefabs/Two Lever Gate";
inline constexpr const char* kClockPlatformPrefab = "Level Prefabs/Clock Platform";
inline constexpr const char* kFanSwitchPrefab = "Level Prefabs/Fan Switch";

/// Registers the switches, machinery and their wired assemblies.
void RegisterMechanisms(engine::Resources& resources);

}  // namespace content
