#pragma once

namespace engine {
class Resources;
}

namespace content {

/// The counterweight trebuchet.
inline constexpr const char* kTrebuchetPrefab = "Level Prefabs/Trebuchet";

/// Registers the trebuchet.
void RegisterTrebuchets(engine::Resources& resources);

}  // namespace content
