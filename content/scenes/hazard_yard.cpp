#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scene_placing.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"

namespace content {

namespace {
constexpr engine::Color kSolid = engine::Color::Bytes(110, 118, 132);
}  // namespace

void BuildHazardYard(engine::World& world) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);

  // The ground, with the pool sunk into it on the right.
  StaticBlock(world, "Ground", {-12.3f, -1}, {63.8f, 2}, kSolid);
  StaticBlock(world, "Ground Past The Pool", {36.7f, -1}, {20.6f, 2}, kSolid);
  StaticBlock(world, "Left Wall", {-45, 8}, {2, 20}, kSolid);
  StaticBlock(world, "Right Wall", {47, 8}, {2, 20}, kSolid);
  SpawnPoint(world, "Spawn", {0, 0.5f}, 0);
  SpawnPoint(world, "Spawn Beside", {-2, 0.5f}, 0);

  // Right of the spawn: a fan blowing a crate up, the fan on its lever, the pool with a
  // crate riding its waves.
  Place(world, kFanPrefab, {6, 0});
  // A light crate, which the fan lifts.
  Crate(world, {6, 2}).GetComponent<engine::Collider2D>()->SetDensity(0.25f);
  Place(world, kFanSwitchPrefab, {10, 0});
  Place(world, kWaterPoolPrefab, {23, -3});
  Place(world, kFloatingCratePrefab, {24, 0.2f});

  // Left of the spawn: the zero-gravity zone with a crate to float in it. Further left,
  // from x = -20 to the wall, the yard keeps room for the turret, laser, spikes, landmine
  // and flame jet.
  Place(world, kZeroGravityZonePrefab, {-12, 0});
  Crate(world, {-11, 0.5f});
}

}  // namespace content
