#pragma once

namespace engine {
class Resources;
}

namespace content {

/// A training figure that stands where it is put until it is pushed, shot or blown apart.
inline constexpr const char* kBotPrefab = "Level Prefabs/Bot";

/// Registers the bot (after the body template).
void RegisterBots(engine::Resources& resources);

}  // namespace content
