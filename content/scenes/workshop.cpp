#include <string>

#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace content {

namespace {

using engine::Vec2;

// A warm workshop: plank floor, timber walls, a lamp-lit back wall.
constexpr engine::Color kBackWall = engine::Color::Bytes(232, 214, 184);
constexpr engine::Color kBeam = engine::Color::Bytes(200, 176, 140);
constexpr engine::Color kSolid = engine::Color::Bytes(132, 100, 70);
constexpr engine::Color kSea = engine::Color::Bytes(60, 120, 190, 200);

void Place(engine::World& world, const char* path, Vec2 at) {
  if (const engine::Prefab* prefab = world.resources().Load(path)) {
    world.Instantiate(*prefab, {at.x, at.y, 0}, 0);
  } else {
    world.log().Error(std::string("Workshop: no template '") + path + "'");
  }
}

}  // namespace

void BuildWorkshop(engine::World& world) {
  BeginArena(world, kBackWall, kSolid, 150);
  for (float x = -36; x <= 36; x += 12) {
    Scenery(world, "Beam", {x, 7}, {0.6f, 18}, kBeam);
  }

  StaticBlock(world, "Ground", {0, -1}, {84, 2}, kSolid);
  StaticBlock(world, "Left Wall", {-43, 8}, {2, 20}, kSolid);
  StaticBlock(world, "Right Wall", {43, 8}, {2, 20}, kSolid);
  SpawnPoint(world, "Spawn Left", {-3, 0.5f}, 0);
  SpawnPoint(world, "Spawn Main", {0, 0.5f}, 1);

  // Right of the spawn: the button door, then every switch and machine on its own.
  Place(world, kButtonDoorPrefab, {2.2f, 0});
  Place(world, kFreeWheelPrefab, {15, 1.2f});
  Place(world, kSpinnerPrefab, {20, 4});
  Place(world, kButtonPrefab, {25, 0});
  Crate(world, "Crate", {22.6f, 0.4f});  // a loose crate to push about
  Place(world, kLeverPrefab, {28, 0});
  Place(world, kSineClockPrefab, {31, 0});
  Place(world, kDoorPrefab, {35, 0});

  // Left of the spawn: a figure walking left pushes both levers over on its way to the door;
  // then the moving platforms and the ship.
  Place(world, kTwoLeverGatePrefab, {-14, 0});
  Place(world, kSwingingPlatformPrefab, {-5, 2.4f});
  Place(world, kClockPlatformPrefab, {-25, 0});
  engine::GameObject& sea = world.CreateObject("Sea");
  sea.transform().SetPosition({-36, 0.15f});
  AddSprite(sea, {12, 0.3f}, kSea, 2);
  Place(world, kShipPrefab, {-36, 0.6f});

  Place(world, kDriftingCloudPrefab, {-30, 9});
  Place(world, kDriftingCloudPrefab, {-5, 10});
  Place(world, kDriftingCloudPrefab, {18, 9.5f});

  // Two bots to try the machines on, and dynamite for the doors.
  Place(world, kBotPrefab, {8, 0});
  Place(world, kBotPrefab, {-20, 0});
  Place(world, kDynamitePrefab, {11, 0.25f});
}

}  // namespace content
