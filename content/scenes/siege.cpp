#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/prefabs/blades.h"
#include "content/prefabs/cannons.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/trebuchets.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Vec2;

constexpr engine::Color kEarth = engine::Color::Bytes(104, 116, 84);
constexpr engine::Color kStoneWall = engine::Color::Bytes(128, 126, 120);
constexpr engine::Color kPitFloor = engine::Color::Bytes(70, 66, 62);
constexpr float kHalfWidth = 62;
// The pit in the middle that the trap bridge spans.
constexpr float kPitHalfWidth = 4;
constexpr float kPitDepth = 6;

// One team's side, mirrored by `side` (-1 left, team 0; 1 right, team 1): a trebuchet at the
// back with loads beside its basket, a cannon behind a rampart, a sword on a stand.
void Camp(engine::World& world, float side, int team, const char* trebuchet, const char* cannon) {
  const std::string camp = team == 0 ? "West " : "East ";
  auto at = [side](float distance, float y) { return Vec2{side * distance, y}; };
  for (int i = 0; i < 2; ++i) {
    vendle::Spawnpoint& spawn =
        SpawnPoint(world, (camp + "Spawn " + std::to_string(i)).c_str(), at(40 + 3 * i, 0.5f), i);
    spawn.team = team;
  }
  Place(world, trebuchet, camp + "Trebuchet", at(52, 0));
  // Ammunition by the basket's resting place.
  Crate(world, (camp + "Crate Low").c_str(), at(58, 0.4f));
  Crate(world, (camp + "Crate High").c_str(), at(58, 1.2f));
  Place(world, kDynamitePrefab, camp + "Dynamite", at(59.2f, 0.25f));
  Place(world, cannon, camp + "Cannon", at(34, 0.5f));
  StaticBlock(world, (camp + "Rampart").c_str(), at(29, 1), {1, 2}, kStoneWall);
  StaticBlock(world, (camp + "Sword Stand").c_str(), at(38, 0.5f), {0.4f, 1}, kStoneWall);
  Place(world, kSwordPrefab, camp + "Sword", at(38, 1.1f), side < 0 ? 0 : 180);
}

}  // namespace

void BuildSiege(engine::World& world) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);

  const float groundWidth = kHalfWidth - kPitHalfWidth;
  for (float side : {-1.0f, 1.0f}) {
    StaticBlock(world, side < 0 ? "West Ground" : "East Ground",
                {side * (kPitHalfWidth + groundWidth / 2), -1}, {groundWidth, 2}, kEarth);
    StaticBlock(world, side < 0 ? "West Wall" : "East Wall", {side * (kHalfWidth + 1), 10},
                {2, 24}, kStoneWall);
  }
  StaticBlock(world, "Pit Floor", {0, -kPitDepth - 0.5f}, {2 * kPitHalfWidth, 1}, kPitFloor);
  // Blades turning at the bottom of the pit, under a bridge that drops a moment after
  // somebody steps on its plate.
  Place(world, kSawBladePrefab, "Pit Saw West", {-2, -kPitDepth + 0.3f});
  Place(world, kSawBladePrefab, "Pit Saw East", {2, -kPitDepth + 0.3f});
  Place(world, kActionerBridgePrefab, "Trap Bridge", {0, -0.15f});

  Camp(world, -1, 0, kTrebuchetPrefab, kCannonPrefab);
  Camp(world, 1, 1, kLeftTrebuchetPrefab, kLeftCannonPrefab);
}

}  // namespace content
