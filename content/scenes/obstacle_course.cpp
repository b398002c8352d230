#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/environment.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;

// A lakeside in the cool of the morning.
constexpr LevelLook kLook{Color::Bytes(120, 180, 220), Color::Bytes(226, 240, 236),
                          Color::Bytes(104, 120, 110), Color::Bytes(130, 170, 160)};
constexpr float kLedgeTop = 4;

}  // namespace

// From the start on the left: up the steps to the first checkpoint, into the pool, whose
// water lifts a figure (the crate riding its waves is a stepping stone), out on the far side
// to the second checkpoint, then into the fan's air stream, which lifts a figure up beside the
// high ledge: walk onto it and into the pit at its end.
void BuildObstacleCourse(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-8, 0}, {22, 5}, kLook.hills);
  scenery::Hill(world, {24, 0}, {28, 8}, kLook.hills);
  scenery::Cloud(world, {0, 9}, 4);
  scenery::Cloud(world, {20, 11}, 5);

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Start Ground", -16, 7.6f);
  StaticBlock(world, "Step", {-1, 0.3f}, {3, 0.6f}, kLook.ground);
  StaticBlock(world, "Step High", {2, 0.6f}, {3, 1.2f}, kLook.ground);
  StartAt(world, {-12, 0.5f});
  CheckpointAt(world, "Checkpoint 1", {5, 0.5f}, 1);

  scenery::Sign(world, {-7, 0}, "Water lifts you: swim across");
  Place(world, kWaterPoolPrefab, "Water Pool", {11, -3});
  Ground(world, kLook, "Under The Pool", 7.6f, 14.4f, -3.4f);
  Place(world, kFloatingCratePrefab, "Floating Crate", {11, 0.2f});
  Ground(world, kLook, "Far Ground", 14.4f, 33);
  CheckpointAt(world, "Checkpoint 2", {17, 0.5f}, 2);

  scenery::Sign(world, {21, 0}, "Ride the fan up");
  Place(world, kFanPrefab, "Fan", {26, 0});
  Ground(world, kLook, "High Ledge", 27.2f, 33, kLedgeTop, 1);
  EndPit(world, kLook, {36, kLedgeTop});
}

}  // namespace content
