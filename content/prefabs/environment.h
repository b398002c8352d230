#pragma once

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace vendle {
class Fan;
}

namespace content {

/// Paths of the templates that shape the surroundings.
inline constexpr const char* kFanPrefab = "Level Prefabs/Fan";
inline constexpr const char* kWaterPoolPrefab = "Level Prefabs/Water Pool";
inline constexpr const char* kFloatingCratePrefab = "Level Prefabs/Floating Crate";
inline constexpr const char* kZeroGravityZonePrefab = "Level Prefabs/Zero Gravity Zone";

/// Makes `fan` a fan blowing along its up axis from its origin, the air column it blows
/// through drawn faintly; it starts switched on or off.
vendle::Fan& BuildFan(engine::GameObject& fan, bool on);

/// Registers the fan, the water pool, the floating crate and the zero-gravity zone.
void RegisterEnvironment(engine::Resources& resources);

}  // namespace content
