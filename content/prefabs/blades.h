#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Blades that cut what limbs of a figure touch them.
inline constexpr const char* kSwordPrefab = "Level Prefabs/Sword";
inline constexpr const char* kSawBladePrefab = "Level Prefabs/Saw Blade";

/// Registers the sword and the saw blade.
void RegisterBlades(engine::Resources& resources);

}  // namespace content
