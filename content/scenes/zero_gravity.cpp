#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;

// Slate peaks in the thin, pale air high up.
constexpr LevelLook kLook{Color::Bytes(118, 160, 214), Color::Bytes(222, 232, 244),
                          Color::Bytes(84, 88, 108), Color::Bytes(156, 166, 200)};
constexpr float kLedgeTop = 4;
constexpr float kFarLedgeTop = 8;

}  // namespace

// Run (Shift) and jump into the violet field over the first chasm: nothing falls in it, so
// the figure drifts straight across and lands beyond. Walk past the lever, turn back and push
// it over to the left: the fan beyond blows, and its air lifts the figure beside the high
// ledge. From the ledge jump into the second field and drift over the chasm to the far
// ground, then walk into the pit.
void BuildZeroGravity(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {24, 5}, kLook.hills);
  scenery::Hill(world, {30, 0}, {30, 7}, kLook.hills);
  scenery::Cloud(world, {-4, 9}, 4);
  scenery::Cloud(world, {16, 11}, 5);
  scenery::Cloud(world, {40, 14}, 4);

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 0);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-9, 0}, "Nothing falls in the violet field");
  SawPit(world, kLook, "First Chasm", 0, 9);
  Place(world, kZeroGravityZonePrefab, "First Field", {4.5f, 1});

  Ground(world, kLook, "Middle Ground", 9, 20.3f);
  CheckpointAt(world, "Checkpoint", {13.5f, 0.5f}, 1);
  Place(world, kFanSwitchPrefab, "Fan Switch", {15.5f, 0});
  scenery::Sign(world, {11, 0}, "Push the lever to the left");
  Ground(world, kLook, "High Ledge", 20.3f, 28, kLedgeTop, kLedgeTop + 8);

  scenery::Sign(world, {23, kLedgeTop}, "Run and jump: the field carries you up");
  SawPit(world, kLook, "Second Chasm", 28, 35.5f);
  Place(world, kZeroGravityZonePrefab, "Second Field", {31.5f, kLedgeTop + 1});
  Ground(world, kLook, "Far Ledge", 35.5f, 41, kFarLedgeTop, kFarLedgeTop + 8);
  Place(world, kBlockPrefab, "Step Block", {39.5f, kFarLedgeTop + 0.5f});
  EndPit(world, kLook, {44, kFarLedgeTop});
}

}  // namespace content
