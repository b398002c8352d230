#pragma once

namespace engine {
class Resources;
}

namespace content {

/// One entry of the level and arena lists, one of the server list, and the title screen's
/// explosion.
inline constexpr const char* kLevelItemPrefab = "UI/Level Item";
inline constexpr const char* kServerItemPrefab = "UI/Server Item";
/// One saved level of "My levels": its name, why it cannot be played, Play and Edit.
inline constexpr const char* kSavedLevelItemPrefab = "UI/Saved Level Item";
inline constexpr const char* kMenuExplosionPrefab = "Effects/Menu Explosion";

void RegisterMenuItems(engine::Resources& resources);

}  // namespace content
