#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/blades.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/cannons.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/trebuchets.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Vec2;

// A grey morning over the fields.
constexpr engine::Color kSky = engine::Color::Bytes(196, 204, 210);
constexpr engine::Color kEarth = engine::Color::Bytes(104, 116, 84);
constexpr engine::Color kStoneWall = engine::Color::Bytes(128, 126, 120);
constexpr engine::Color kPitFloor = engine::Color::Bytes(70, 66, 62);
constexpr float kHalfWidth = 62;
// The pit in the middle that the trap bridge spans.
constexpr float kPitHalfWidth = 4;
constexpr float kPitDepth = 6;

// One camp, mirrored by `side` (-1 west, for teams 1 and 3; 1 east, for teams 2 and 4): a
// trebuchet at the back with loads beside its basket, a cannon behind a rampart, a sword on a
// stand, and a bot out in front for the other camp to aim at.
void Camp(engine::World& world, float side, const char* trebuchet, const char* cannon) {
  const std::string camp = side < 0 ? "West " : "East ";
  auto at = [side](float distance, float y) { return Vec2{side * distance, y}; };
  const int firstTeam = side < 0 ? 1 : 2;
  for (int team : {firstTeam, firstTeam + 2}) {
    vendle::Spawnpoint& spawn =
        SpawnPoint(world, (camp + "Spawn Team " + std::to_string(team)).c_str(),
                   at(team == firstTeam ? 40 : 43, 0.5f), 0);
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
  Place(world, kBotPrefab, camp + "Bot", at(20, 0));
}

}  // namespace

void BuildSiege(engine::World& world) {
  BeginArena(world, kSky, kEarth, 2 * kHalfWidth + 60);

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

  Camp(world, -1, kTrebuchetPrefab, kCannonPrefab);
  Camp(world, 1, kLeftTrebuchetPrefab, kLeftCannonPrefab);
}

}  // namespace content
