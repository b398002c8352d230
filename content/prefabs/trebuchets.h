#pragma once

namespace engine {
class Resources;
}

namespace content {

/// The counterweight trebuchet.
inline constexpr const char* kTrebuchetPrefab = "Level Prefabs/Trebuchet";
/// Its mirror image, throwing to the left.
inline constexpr const char* kLeftTrebuchetPrefab = "Level Prefabs/Trebuchet Facing Left";

/// Registers the trebuchet and its mirror image.
void RegisterTrebuchets(engine::Resources& resources);

}  // namespace content
