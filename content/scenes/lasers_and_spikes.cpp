#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/hazards.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mechanisms/linked_switch.h"
#include "game/mechanisms/signals.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

// A works floor at dusk under a violet sky.
constexpr LevelLook kLook{Color::Bytes(70, 56, 110), Color::Bytes(214, 150, 170),
                          Color::Bytes(72, 66, 84), Color::Bytes(120, 100, 140)};

// Switches the hazard `switched` on while the clock `clock` is on.
void OnTheClock(GameObject& clock, GameObject& switched) {
  vendle::LevelSwitchable& target = *switched.GetComponentInChildren<vendle::LevelSwitchable>();
  auto& link = target.gameObject().AddComponent<vendle::LinkedSwitch>();
  link.output = clock.GetComponentInChildren<vendle::LogicOutput>();
  link.target = &target;
}

}  // namespace

// Jump the lever (pushed to the right it keeps its laser dark) and then the two spikes, which
// leap at whatever runs into them. At the flame jet wait until its flames have died away and
// jump its plate; run on and stop before the clock's laser while its lamp is lit, and go when
// it is dark: its laser and the spike beyond are off until the lamp lights again. A death
// restarts the run.
void BuildLasersAndSpikes(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {24, 5}, kLook.hills);
  scenery::Hill(world, {24, 0}, {30, 6}, kLook.hills);
  scenery::Cloud(world, {4, 10}, 5, Color::Bytes(250, 214, 226, 190));

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, 37);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-8, 0}, "A lever pushed left lights its laser");
  Place(world, kLeverLaserPrefab, "Lever Laser", {-4, 0});

  scenery::Sign(world, {2, 0}, "Spikes leap at what runs in: jump");
  Place(world, kSpikePrefab, "Spike", {6, 0});
  Place(world, kSpikePrefab, "Spike Beside", {7, 0});
  CheckpointAt(world, "Checkpoint 1", {10, 0.5f}, 1);

  Place(world, kFlameJetPrefab, "Flame Jet", {14, 0});
  scenery::Sign(world, {17.8f, 0}, "Go while the lamps are dark");
  GameObject& clock = Place(world, kSineClockPrefab, "Sine Clock", {21.5f, 0});
  OnTheClock(clock, Place(world, kLaserPrefab, "Timed Laser", {24, 0}));
  OnTheClock(clock, Place(world, kSpikePrefab, "Timed Spike", {27, 0}));
  CheckpointAt(world, "Checkpoint 2", {30, 0.5f}, 2);
  EndPit(world, kLook, {40, 0});
}

}  // namespace content
