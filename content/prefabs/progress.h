#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Paths of the templates that carry a player's progress through a level.
inline constexpr const char* kCheckpointPrefab = "Level Prefabs/Checkpoint";
inline constexpr const char* kFinishPrefab = "Level Prefabs/Finish";

/// Registers the checkpoint flag and the finish gate.
void RegisterProgress(engine::Resources& resources);

}  // namespace content
