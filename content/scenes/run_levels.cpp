/*
 * Turns two tables of coordinates into timed-run levels. BuildFirstSteps and BuildGaps each hand
 * their constant Course to BuildCourse, which creates the camera holder, touch overlay, blocks,
 * spawn, end pit and results panel in the given world. Changing a layout means editing its table;
 * the building steps are shared by both levels.
 */
#include <vector>

#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/ui/results_panel.h"
#include "content/scenes/scenes.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/spawnpoint.h"
#include "game/session/pit_game_start.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kSolid = Color::Bytes(110, 118, 132);
constexpr Color kPitGlow = Color::Bytes(255, 204, 51, 110);

struct Block {
  const char* name;
  // The middle of the block, not a corner: a centre y of -1 with a height of 2 puts the top at y
  // 0.
  Vec2 center;
  Vec2 size;
};

// A timed run: blocks to cross from the spawn on the left to the end pit on the right.
struct Course {
  std::vector<Block> blocks;
  Vec2 spawn;
  Vec2 pit;  // centre of the pit's opening
};

const Course kFirstSteps{{{"Ground", {-2, -1}, {28, 2}},
                          {"Step", {4, 0.3f}, {3, 0.6f}},
                          {"Step High", {7, 0.6f}, {3, 1.2f}},
                          {"Far Ground", {20, -1}, {14, 2}},
                          {"Left Wall", {-16.5f, 5}, {1, 14}},
                          {"Pit Floor", {30, -5}, {6, 1}},
                          {"Pit Wall", {33.5f, 0}, {1, 12}}},
                         {-12, 0.5f},
                         {30, -1}};

// The crossings are 2 units wide: the ground ends at x 4, the ledges cover 6 to 10 and 12 to 16,
// and the landing starts at 18.
const Course kGaps{{{"Ground", {-6, -1}, {20, 2}},
                    {"Ledge", {8, 1}, {4, 0.5f}},
                    {"Ledge High", {14, 2.5f}, {4, 0.5f}},
                    {"Landing", {22, -1}, {8, 2}},
                    {"Left Wall", {-16.5f, 5}, {1, 14}},
                    {"Pit Floor", {30, -5}, {6, 1}},
                    {"Pit Wall", {33.5f, 0}, {1, 12}}},
                   {-12, 0.5f},
                   {30, -1}};

void EndPit(engine::World& world, Vec2 opening) {
  engine::GameObject& pit = world.CreateObject("End Pit");
  // The trigger's centre sits 2 below the opening. For an opening at y -1 it is centred at -3 and
  // covers -4.5 to -1.5, so it rests on the pit floor's top and stays below the level of the
  // ground.
  pit.transform().SetPosition({opening.x, opening.y - 2});
  auto& area = pit.AddComponent<engine::BoxCollider2D>();
  area.SetSize({6, 3});
  area.SetIsTrigger(true);
  auto& glow = pit.AddComponent<engine::SpriteRenderer>();
  glow.size = {6, 3};
  glow.color = kPitGlow;
  pit.AddComponent<vendle::PitGameStart>();
}

void BuildCourse(engine::World& world, const Course& course) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);
  for (const Block& block : course.blocks)
    StaticBlock(world, block.name, block.center, block.size, kSolid);
  engine::GameObject& spawn = world.CreateObject("Spawn");
  spawn.transform().SetPosition(course.spawn);
  spawn.AddComponent<engine::NetworkIdentity>();
  spawn.AddComponent<vendle::Spawnpoint>();
  EndPit(world, course.pit);
  BuildRunResults(world);
}

}  // namespace

void BuildFirstSteps(engine::World& world) {
  BuildCourse(world, kFirstSteps);
}
void BuildGaps(engine::World& world) {
  BuildCourse(world, kGaps);
}

}  // namespace content
