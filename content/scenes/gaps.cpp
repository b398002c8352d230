#include <iterator>

#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;

// Red rock under an evening sky.
constexpr LevelLook kLook{Color::Bytes(236, 140, 96), Color::Bytes(255, 222, 170),
                          Color::Bytes(132, 84, 62), Color::Bytes(196, 128, 104)};

// One chasm and the pillar beyond it, whose top is at `pillarTop`.
struct Crossing {
  const char* chasm;
  float gap;
  const char* pillar;
  float pillarWidth;
  float pillarTop;
};
// On level ground a walking jump carries a figure 3.6 units, a running one 6.7; one unit down,
// about 4.3 and 7.6. So the first chasm takes a walking jump and the second, a step down, a
// running one. A figure running on after a running landing bobs, runs a little slower and
// jumps only while its feet are down: the last chasm leaves room for that.
constexpr Crossing kCrossings[] = {{"Narrow Chasm", 2.4f, "First Pillar", 9, 0},
                                   {"Wide Chasm", 4.5f, "Second Pillar", 12, -1},
                                   {"Last Chasm", 3.8f, "Last Pillar", 6, -2}};

}  // namespace

// Walk and jump the first, narrow chasm; before each of the other two run (Shift) and jump
// from close to the edge: a running jump reaches twice as far. A fall onto the saws restarts
// the run.
void BuildGaps(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-10, 0}, {18, 7}, kLook.hills);
  scenery::Hill(world, {20, 0}, {30, 5}, kLook.hills);
  scenery::Cloud(world, {4, 9}, 4.5f, Color::Bytes(255, 236, 214, 200));

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 0);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-8, 0}, "Hold Shift to run, then jump");
  float x = 0;
  for (const Crossing& crossing : kCrossings) {
    SawPit(world, kLook, crossing.chasm, x, x + crossing.gap);
    x += crossing.gap;
    Ground(world, kLook, crossing.pillar, x, x + crossing.pillarWidth, crossing.pillarTop);
    x += crossing.pillarWidth;
  }
  EndPit(world, kLook, {x + 3, kCrossings[std::size(kCrossings) - 1].pillarTop});
}

}  // namespace content
