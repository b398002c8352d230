#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/hazards.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"

namespace content {

namespace {
// A dusty yard behind a works.
constexpr engine::Color kSky = engine::Color::Bytes(222, 196, 160);
constexpr engine::Color kSolid = engine::Color::Bytes(104, 96, 90);
constexpr engine::Color kShed = engine::Color::Bytes(196, 168, 136);
constexpr engine::Color kChimney = engine::Color::Bytes(150, 124, 104);
}  // namespace

void BuildHazardYard(engine::World& world) {
  BeginArena(world, kSky, kSolid, 150);

  Scenery(world, "Shed", {-20, 3}, {30, 6}, kShed);
  Scenery(world, "Chimney", {-8, 6}, {1.6f, 12}, kChimney);
  Scenery(world, "Far Shed", {26, 2.5f}, {24, 5}, kShed);

  // The ground, with the pool sunk into it on the right.
  StaticBlock(world, "Ground", {-17.3f, -1}, {53.8f, 2}, kSolid);
  StaticBlock(world, "Ground Past The Pool", {31.7f, -1}, {30.6f, 2}, kSolid);
  StaticBlock(world, "Left Wall", {-45, 8}, {2, 20}, kSolid);
  StaticBlock(world, "Right Wall", {47, 8}, {2, 20}, kSolid);
  SpawnPoint(world, "Spawn", {0, 0.5f}, 0);
  SpawnPoint(world, "Spawn Beside", {-2, 0.5f}, 0);

  // Right of the spawn: a fan blowing a crate up, the pool with a crate riding its waves,
  // and a fan on its lever, which a figure coming back from the right wall pushes over.
  Place(world, kFanPrefab, "Fan", {6, 0});
  // A light crate, which the fan lifts.
  Crate(world, "Light Crate", {6, 2}).GetComponent<engine::Collider2D>()->SetDensity(0.25f);
  Place(world, kWaterPoolPrefab, "Water Pool", {13, -3});
  Place(world, kFloatingCratePrefab, "Floating Crate", {14, 0.2f});
  Place(world, kFanSwitchPrefab, "Fan Switch", {32, 0});

  // Left of the spawn: the zero-gravity zone with a crate to float in it.
  Place(world, kZeroGravityZonePrefab, "Zero Gravity Zone", {-12, 0});
  Crate(world, "Floating Crate In The Zone", {-11, 0.5f});

  // Further left, the dangers one after another towards the wall: a landmine, a spike, a
  // flame jet breathing towards the spawn, a laser shining up into a beam overhead while its
  // lever is over, and at the end a turret that stands down while its button is held.
  Place(world, kLandminePrefab, "Landmine", {-22, 0});
  Place(world, kSpikePrefab, "Spike", {-26, 0});
  Place(world, kFlameJetPrefab, "Flame Jet", {-31, 0});
  Place(world, kLeverLaserPrefab, "Lever Laser", {-37, 0});
  StaticBlock(world, "Beam Over The Laser", {-37, 6}, {3, 0.4f}, kSolid);
  Place(world, kButtonTurretPrefab, "Button Turret", {-43, 0});

  // Bots to try the dangers on: push one onto the mine or into the flames, or let the turret
  // find one.
  Place(world, kBotPrefab, "Bot By The Mine", {-19.5f, 0});
  Place(world, kBotPrefab, "Bot By The Fan", {3.5f, 0});
}

}  // namespace content
