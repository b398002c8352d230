#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/level_prefabs.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;

// A spring morning on a meadow.
constexpr LevelLook kLook{Color::Bytes(104, 164, 226), Color::Bytes(214, 234, 246),
                          Color::Bytes(92, 138, 72), Color::Bytes(150, 190, 130)};

}  // namespace

// Walk right from the start; the low step is walked up, the high one wants a jump (Up).
// Step down, hop the block, jump the dip (or climb out of it) and walk on into the glowing pit.
void BuildFirstSteps(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-8, 0}, {26, 6}, kLook.hills);
  scenery::Hill(world, {14, 0}, {22, 4.5f}, kLook.hills);
  scenery::Cloud(world, {-6, 8.5f}, 4);
  scenery::Cloud(world, {12, 9.5f}, 5);
  scenery::Cloud(world, {26, 8}, 3.5f);

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 12);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-9, 0}, "Arrows (or A / D) walk");
  StaticBlock(world, "Step", {4, 0.3f}, {3, 0.6f}, kLook.ground);
  StaticBlock(world, "Step High", {7, 0.9f}, {3, 1.8f}, kLook.ground);
  scenery::Sign(world, {1.5f, 0}, "Up jumps");
  Place(world, kBlockPrefab, "Hurdle", {10.5f, 0.5f});

  Ground(world, kLook, "Dip", 12, 14, -1, 7);
  Ground(world, kLook, "Far Ground", 14, 27);
  scenery::Sign(world, {17, 0}, "Walk into the glowing pit");
  EndPit(world, kLook, {30, 0});
}

}  // namespace content
