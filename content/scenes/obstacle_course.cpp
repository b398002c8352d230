#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/progress.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mechanisms/finish.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {
constexpr engine::Color kSolid = engine::Color::Bytes(110, 118, 132);

// A checkpoint whose spawn point outranks the start's and every earlier checkpoint's.
void CheckpointAt(engine::World& world, const char* name, engine::Vec2 at, int priority) {
  Place(world, kCheckpointPrefab, name, at).GetComponent<vendle::Spawnpoint>()->priority = priority;
}
}  // namespace

// From the start on the left: steps up, the first checkpoint, a pool to swim across, the
// second checkpoint, then a fan that lifts a figure onto the high ledge with the finish,
// which takes everybody back to the lobby.
void BuildObstacleCourse(engine::World& world) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);

  StaticBlock(world, "Left Wall", {-16.5f, 5}, {1, 14}, kSolid);
  StaticBlock(world, "Start Ground", {-4.2f, -1}, {23.6f, 2}, kSolid);  // to the pool
  StaticBlock(world, "Step", {-1, 0.3f}, {3, 0.6f}, kSolid);
  StaticBlock(world, "Step High", {2, 0.6f}, {3, 1.2f}, kSolid);
  SpawnPoint(world, "Start", {-12, 0.5f}, 0);
  CheckpointAt(world, "Checkpoint 1", {5, 0.5f}, 1);

  // Hazards go between here and the pool.
  Place(world, kWaterPoolPrefab, "Water Pool", {11, -3});
  StaticBlock(world, "Far Ground", {26.9f, -1}, {25, 2}, kSolid);
  CheckpointAt(world, "Checkpoint 2", {17, 0.5f}, 2);

  Place(world, kFanPrefab, "Fan", {26, 0});
  StaticBlock(world, "High Ledge", {33.1f, 3.5f}, {11.8f, 1}, kSolid);
  StaticBlock(world, "Right Wall", {39.5f, 5}, {1, 14}, kSolid);
  Place(world, kFinishPrefab, "Finish", {35, 4.5f}).GetComponent<vendle::Finish>()->nextScene =
      kLobbyScene;
}

}  // namespace content
