/*
 * Builds the bare room that a custom level starts from: a floor between two walls, a fallback
 * spawn point and a line for messages. The text is made before the CustomLevelLoader, which is
 * given a pointer to it to report through.
 */
#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/scenes/scenes.h"
#include "content/ui/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/player/spawnpoint.h"
#include "game/session/custom_level_loader.h"

namespace content {

namespace {

constexpr engine::Color kSolid = engine::Color::Bytes(110, 118, 132);
// Below every spawn point a level places (those have priority 0 and up).
constexpr int kDefaultSpawnPriority = -1;
// Wide and high enough for what the editor's first screens hold.
constexpr float kHalfWidth = 60;
constexpr float kWallHeight = 40;

}  // namespace

void BuildCustomLevel(engine::World& world) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);

  StaticBlock(world, "Ground", {0, -1}, {2 * kHalfWidth, 2}, kSolid);
  // The wall's centre is one unit outside the ground's end, so its inner face stands exactly at x
  // = -60. It reaches from y = -2, level with the ground's underside, up to 38.
  StaticBlock(world, "Left Wall", {-kHalfWidth - 1, kWallHeight / 2 - 2}, {2, kWallHeight},
              kSolid);
  StaticBlock(world, "Right Wall", {kHalfWidth + 1, kWallHeight / 2 - 2}, {2, kWallHeight},
              kSolid);
  SpawnPoint(world, "Default Spawn", {0, 0.5f}, kDefaultSpawnPriority);

  engine::GameObject& canvas = theme::Canvas(world, "Level Canvas");
  canvas.GetComponent<engine::Canvas>()->keyboardNavigation = false;  // the keys walk
  engine::Text& message = theme::Body(canvas.transform(), "Level Message", "",
                                      {{0.5f, 1}, {0, -24}, {1100, 80}});
  message.color = theme::kWarning;
  world.CreateObject("Custom Level").AddComponent<vendle::CustomLevelLoader>().message = &message;
}

}  // namespace content
