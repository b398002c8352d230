/*
 * Lays out the pieces the timed levels are assembled from. The functions keep no state of their
 * own: each adds objects to the world it is given. A level calls BeginRun first, then places
 * ground, pits and checkpoints along x, passing matching edges so that neighbouring blocks meet.
 */
#include "content/scenes/timed_run.h"

#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/player/player_template.h"
#include "content/prefabs/blades.h"
#include "content/prefabs/progress.h"
#include "content/ui/level_banner_panel.h"
#include "content/ui/results_panel.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/spawnpoint.h"
#include "game/session/pit_game_start.h"

namespace content {

namespace {
constexpr engine::Color kPitGlow = engine::Color::Bytes(255, 204, 51, 110);
constexpr engine::Vec2 kPitArea{6, 3};
constexpr engine::Vec2 kEndWall{14, 24};
}  // namespace

void BeginRun(engine::World& world, const LevelLook& look) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);
  scenery::Sky(world, look.skyTop, look.skyBottom);
  BuildLevelBanner(world);
  BuildRunResults(world);
}

engine::GameObject& Ground(engine::World& world, const LevelLook& look, const char* name,
                           float left, float right, float top, float depth) {
  // Blocks are placed by their centre: edges -16 and 0, top 0 and depth 8 give centre (-8, -4) and
  // size 16 by 8.
  return StaticBlock(world, name, {(left + right) / 2, top - depth / 2}, {right - left, depth},
                     look.ground);
}

// At height 4 and 24 tall, the wall spans y from -8, the underside of default ground, to 16.
void LeftWall(engine::World& world, const LevelLook& look, float x) {
  StaticBlock(world, "Left Wall", {x - kEndWall.x / 2, 4}, kEndWall, look.ground);
}

void RightWall(engine::World& world, const LevelLook& look, float x) {
  StaticBlock(world, "Right Wall", {x + kEndWall.x / 2, 4}, kEndWall, look.ground);
}

void SawPit(engine::World& world, const LevelLook& look, const std::string& name, float left,
            float right, float floor) {
  constexpr float kBladeSpacing = 1.4f;
  Ground(world, look, (name + " Floor").c_str(), left, right, floor, 3);
  // A pit from 0 to 9 gets six blades, at 0.8 to 7.8; the next, at 9.2, would pass the limit of
  // 8.6.
  for (float x = left + 0.8f; x < right - 0.4f; x += kBladeSpacing) {
    Place(world, kSawBladePrefab, name + " Saw", {x, floor + 0.3f});
  }
}

void EndPit(engine::World& world, const LevelLook& look, engine::Vec2 opening, float farSide) {
  const float half = kPitArea.x / 2;
  Ground(world, look, "Pit Floor", opening.x - half, opening.x + half, opening.y - 4.5f, 3.5f);
  StaticBlock(world, "Pit Wall", {opening.x + farSide * (half + 0.5f), opening.y}, {1, 12}, look.ground);
  engine::GameObject& pit = world.CreateObject("End Pit");
  // The trigger spans 0.5 to 3.5 below the mouth, one unit clear of the floor, so a figure must
  // drop in to touch it.
  pit.transform().SetPosition({opening.x, opening.y - kPitArea.y / 2 - 0.5f});
  auto& area = pit.AddComponent<engine::BoxCollider2D>();
  area.SetSize(kPitArea);
  area.SetIsTrigger(true);
  AddSprite(pit, kPitArea, kPitGlow);
  pit.AddComponent<vendle::PitGameStart>();
}

void StartAt(engine::World& world, engine::Vec2 at) {
  SpawnPoint(world, "Start", at, 0);
}

void CheckpointAt(engine::World& world, const std::string& name, engine::Vec2 at, int priority) {
  // The template must carry a Spawnpoint, as the result is used unchecked.
  Place(world, kCheckpointPrefab, name, at).GetComponent<vendle::Spawnpoint>()->priority = priority;
}

}  // namespace content
