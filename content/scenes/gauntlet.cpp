#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/progress.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mechanisms/fan.h"
#include "game/mechanisms/level_button.h"

namespace content {

namespace {

using engine::Color;

// Scorched ground under a red dusk.
constexpr LevelLook kLook{Color::Bytes(120, 40, 60), Color::Bytes(250, 150, 90),
                          Color::Bytes(70, 56, 58), Color::Bytes(150, 80, 80)};
constexpr float kHoleHalfWidth = 0.9f;
constexpr float kHoleDepth = 1.6f;
constexpr float kLedgeTop = 4;

}  // namespace

// Run (Shift) and jump the saw chasm; stand on the button: its door opens, walk through
// before it closes behind. Past the checkpoint push the crate into the hole: on the button
// at its bottom it starts the fan, whose air lifts the figure beside the high ledge. Jump the
// saw-lined gap in the ledge and walk under the finish banner into the pit.
void BuildGauntlet(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {26, 6}, kLook.hills);
  scenery::Hill(world, {26, 0}, {30, 8}, kLook.hills);
  scenery::Cloud(world, {2, 10}, 5, Color::Bytes(255, 200, 170, 190));
  scenery::Cloud(world, {24, 11}, 4, Color::Bytes(255, 200, 170, 190));

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 0);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-8, 0}, "The last run: all you have learnt");
  SawPit(world, kLook, "Saw Chasm", 0, 3.4f);

  Ground(world, kLook, "Door Ground", 3.4f, 13);
  Place(world, kButtonDoorPrefab, "Button Door", {8, 0});
  CheckpointAt(world, "Checkpoint", {11.5f, 0.5f}, 1);

  Place(world, kCratePrefab, "Crate", {15, 0.5f});
  Ground(world, kLook, "Crate Ground", 13, 19 - kHoleHalfWidth);
  Ground(world, kLook, "Hole", 19 - kHoleHalfWidth, 19 + kHoleHalfWidth, -kHoleDepth,
         8 - kHoleDepth);
  Ground(world, kLook, "Fan Ground", 19 + kHoleHalfWidth, 27.2f);
  auto& button = *Place(world, kButtonPrefab, "Button", {19, -kHoleDepth})
                      .GetComponentInChildren<vendle::LevelButton>();
  auto& fan = *Place(world, kFanPrefab, "Fan", {26, 0}).GetComponent<vendle::Fan>();
  fan.active = false;
  WireSwitch(button.OnPressed, button.OnUnpressed, fan);
  scenery::Sign(world, {22, 0}, "The crate on the button starts the fan");

  Ground(world, kLook, "High Ledge", 27.2f, 34, kLedgeTop, kLedgeTop + 8);
  SawPit(world, kLook, "Ledge Gap", 34, 36.4f, kLedgeTop - 2.5f);
  Ground(world, kLook, "Last Ledge", 36.4f, 41, kLedgeTop, kLedgeTop + 8);
  // The last level leads nowhere: the banner marks the end of the catalogue's run.
  Place(world, kFinishPrefab, "Finish", {39.5f, kLedgeTop + 0.5f});
  EndPit(world, kLook, {44, kLedgeTop});
}

}  // namespace content
