#include <string>

#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Vec2;

// A skirmish at dusk.
constexpr engine::Color kSky = engine::Color::Bytes(150, 132, 184);
constexpr engine::Color kFarRidge = engine::Color::Bytes(118, 104, 156);
constexpr engine::Color kMoon = engine::Color::Bytes(246, 240, 214);
constexpr engine::Color kGround = engine::Color::Bytes(76, 80, 98);
constexpr engine::Color kStone = engine::Color::Bytes(112, 114, 128);
constexpr float kHalfWidth = 34;

// One side's base, mirrored by `side` (-1 west, 1 east), for two teams: their spawn points at
// the back, a wall to hide behind, a pistol and a rifle on stands and dynamite by the wall.
void Base(engine::World& world, float side, int firstTeam, int secondTeam) {
  const std::string base = side < 0 ? "West " : "East ";
  auto x = [side](float distance) { return side * distance; };
  for (int team : {firstTeam, secondTeam}) {
    float distance = team == firstTeam ? 29 : 26;
    vendle::Spawnpoint& spawn =
        SpawnPoint(world, (base + "Spawn Team " + std::to_string(team)).c_str(),
                   {x(distance), 0.5f}, 0);
    spawn.team = team;
    Scenery(world, (base + "Banner Team " + std::to_string(team)).c_str(),
            {x(distance), 4.2f}, {1.2f, 1.6f}, kTeamColors[team], engine::SpriteShape::kBox, -5);
    Scenery(world, (base + "Pole Team " + std::to_string(team)).c_str(),
            {x(distance) - side * 0.65f, 3.2f}, {0.1f, 3.6f}, kStone, engine::SpriteShape::kBox, -5);
  }
  StaticBlock(world, (base + "Wall").c_str(), {x(17), 1.1f}, {1, 2.2f}, kStone);
  StaticBlock(world, (base + "Roof").c_str(), {x(22), 3.4f}, {6, 0.4f}, kStone);
  StandWith(world, kPistolPrefab, (base + "Pistol").c_str(), x(21), 0.1f, kStandWood);
  StandWith(world, kRiflePrefab, (base + "Rifle").c_str(), x(23), 0.1f, kStandWood);
  Place(world, kDynamitePrefab, base + "Dynamite", {x(18.2f), 0.25f});
}

}  // namespace

// Two bases facing each other across open ground, teams 1 and 3 in the west and 2 and 4 in
// the east; between them a mound with two bots on it that belong to nobody.
void BuildTeamSandbox(engine::World& world) {
  BeginArena(world, kSky, kGround, 2 * kHalfWidth + 60);

  Scenery(world, "Far Ridge", {0, -6}, {90, 16}, kFarRidge, engine::SpriteShape::kCircle, -22);
  Scenery(world, "Moon", {8, 12}, {3, 3}, kMoon, engine::SpriteShape::kCircle, -23);

  StaticBlock(world, "Ground", {0, -1}, {2 * kHalfWidth, 2}, kGround);
  StaticBlock(world, "West Wall", {-kHalfWidth - 1, 8}, {2, 20}, kStone);
  StaticBlock(world, "East Wall", {kHalfWidth + 1, 8}, {2, 20}, kStone);
  StaticBlock(world, "Mound", {0, 0.35f}, {8, 0.7f}, kStone);
  StaticBlock(world, "Mound Top", {0, 0.95f}, {4, 0.5f}, kStone);

  Base(world, -1, 1, 3);
  Base(world, 1, 2, 4);

  Place(world, kBotPrefab, "Bot West", {-1.2f, 1.2f});
  Place(world, kBotPrefab, "Bot East", {1.2f, 1.2f});
  Crate(world, "Crate West", {-9, 0.4f});
  Crate(world, "Crate East", {9, 0.4f});
}

}  // namespace content
