#include <string>

#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mechanisms/sin_switcher.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Brass and smoke: a workshop town at dusk.
constexpr LevelLook kLook{Color::Bytes(74, 70, 120), Color::Bytes(236, 170, 120),
                          Color::Bytes(96, 84, 76), Color::Bytes(132, 106, 120)};
// A chasm's floor lies deeper than any jump climbs; a step at its near wall leads back up.
constexpr float kChasmFloor = -3;
constexpr float kWayBackTop = -1.5f;
// Where the clock platform's clock and gate stand, below the ground; its platform then
// glides a little above the ground.
constexpr float kMachineShelfTop = -1.5f;
constexpr float kPlatformClockAt = 4;
constexpr float kWalkwayTop = 1;
// The spinner's bars sweep the walkway on the plank.
constexpr float kSpinnerHeight = 3.3f;

void Chasm(engine::World& world, const char* name, float left, float right) {
  Ground(world, kLook, name, left, right, kChasmFloor, 8 + kChasmFloor);
}

// A step at the near wall of a chasm, from `left`, halfway up.
void WayBack(engine::World& world, const std::string& chasm, float left) {
  Ground(world, kLook, (chasm + " Way Back").c_str(), left, left + 1, kWayBackTop,
         8 + kWayBackTop);
}

}  // namespace

// Walk right to the door and wait for the clock beside it to light: it opens while the lamp
// is lit. Wait at the edge of the first chasm for the platform, jump onto it and ride it over
// while its clock is on; step off. Climb the long platforms and cross the thin plank under
// the turning spinner, then wait for the swinging platform at the edge of the second chasm,
// ride it across and walk into the pit. A fall into a chasm climbs back by its near step.
void BuildClockwork(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {24, 5}, kLook.hills);
  scenery::Hill(world, {30, 0}, {30, 7}, kLook.hills);

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 3.75f);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-8, 0}, "Clocks switch things on and off");

  // A door that stands open while its clock's lamp is lit.
  // It keeps the opposite half of the platform's clock: through the door, the platform beyond
  // is waiting.
  GameObject& clock = Place(world, kSineClockPrefab, "Door Clock", {-1, 0});
  clock.GetComponentInChildren<vendle::SinSwitcher>()->PI_offset = 1;
  GameObject& door = Place(world, kDoorPrefab, "Clock Door", {0.5f, 0});
  Link(clock, door);

  // The first chasm, crossed on the clock's platform.
  Ground(world, kLook, "Machine Shelf", 3.75f, 5.8f, kMachineShelfTop, 8 + kMachineShelfTop);
  Place(world, kClockPlatformPrefab, "Clock Platform", {kPlatformClockAt, kMachineShelfTop});
  Chasm(world, "First Chasm", 5.8f, 13.3f);
  Ground(world, kLook, "Middle Ground", 13.3f, 22);
  CheckpointAt(world, "Checkpoint", {16, 0.5f}, 1);
  scenery::Sign(world, {19, 0}, "Mind the spinner");

  // Over the canyon: a long platform, the thin plank under the spinner, another long platform.
  WayBack(world, "Canyon", 22);
  Chasm(world, "Canyon", 23, 39);
  Place(world, kLongPlatformPrefab, "First Long Platform", {25.5f, kWalkwayTop - 0.25f});
  Place(world, kThinPlankPrefab, "Thin Plank", {30.5f, kWalkwayTop - 0.075f});
  Place(world, kSpinnerPrefab, "Spinner", {30.5f, kSpinnerHeight});
  Place(world, kLongPlatformPrefab, "Second Long Platform", {35.5f, kWalkwayTop - 0.25f});

  // The second chasm, crossed on the swinging platform.
  Ground(world, kLook, "Swing Ledge", 39, 43);
  scenery::Sign(world, {40.5f, 0}, "Ride it across");
  WayBack(world, "Swing Chasm", 43);
  Chasm(world, "Swing Chasm", 44, 53);
  Place(world, kSwingingPlatformPrefab, "Swinging Platform", {48.4f, -0.15f});
  Ground(world, kLook, "Far Ground", 53, 59);
  EndPit(world, kLook, {62, 0});
}

}  // namespace content
