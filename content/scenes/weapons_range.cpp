#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace content {

namespace {

// An outdoor range in the late afternoon, sand underfoot and earth banks behind the targets.
constexpr engine::Color kSky = engine::Color::Bytes(244, 218, 176);
constexpr engine::Color kBank = engine::Color::Bytes(196, 160, 112);
constexpr engine::Color kSolid = engine::Color::Bytes(150, 126, 94);

}  // namespace

void BuildWeaponsRange(engine::World& world) {
  BeginArena(world, kSky, kSolid, 140);
  Scenery(world, "Bank", {30, -2}, {30, 9}, kBank, engine::SpriteShape::kCircle);

  StaticBlock(world, "Ground", {0, -1}, {80, 2}, kSolid);
  StaticBlock(world, "Left Wall", {-41, 8}, {2, 20}, kSolid);
  StaticBlock(world, "Right Wall", {41, 8}, {2, 20}, kSolid);

  SpawnPoint(world, "Spawn Armoury", {0, 0.5f}, 1);
  SpawnPoint(world, "Spawn Range", {14, 0.5f}, 0);

  StandWith(world, kPistolPrefab, "Pistol", 2, 0.1f, kStandWood);
  StandWith(world, kRiflePrefab, "Rifle", 5, 0.1f, kStandWood);
  StandWith(world, kSniperPrefab, "Sniper", 8, 0.1f, kStandWood);
  StandWith(world, kRocketLauncherPrefab, "Rocket Launcher", 11, 0.15f, kStandWood);
  StandWith(world, kDynamitePrefab, "Dynamite Stand Near", -3, 0.3f, kStandWood);
  StandWith(world, kDynamitePrefab, "Dynamite Stand Far", -6, 0.3f, kStandWood);

  // Targets down the range, and a stack of dynamite beside them for a chain reaction.
  Crate(world, "Target Crate Bottom", {26, 0.4f});
  Crate(world, "Target Crate Middle", {26, 1.2f});
  Crate(world, "Target Crate Top", {26, 2.0f});
  Crate(world, "Target Crate Beside", {28, 0.4f});
  Place(world, kDynamitePrefab, "Dynamite Pile Left", {30, 0.25f});
  Place(world, kDynamitePrefab, "Dynamite Pile Right", {31, 0.25f});

  // Bots standing down the range to shoot at, one beside the dynamite pile.
  Place(world, kBotPrefab, "Bot Near", {18, 0});
  Place(world, kBotPrefab, "Bot Middle", {21.5f, 0});
  Place(world, kBotPrefab, "Bot By The Pile", {33, 0});
}

}  // namespace content
