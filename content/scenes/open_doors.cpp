#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

// A grey works yard under a clear noon sky.
constexpr LevelLook kLook{Color::Bytes(84, 150, 214), Color::Bytes(200, 226, 244),
                          Color::Bytes(118, 112, 104), Color::Bytes(160, 176, 190)};
// A button at the bottom of a hole a crate drops into; its rim stands clear of the crate's top.
constexpr float kHoleHalfWidth = 0.9f;
constexpr float kHoleDepth = 1.6f;
constexpr float kDoorBeyondButton = 4;

// The ground from `left` to `right` with a button at the bottom of a hole at `button`, holding
// the door beyond open while something weighs the button down.
void ButtonAndDoor(engine::World& world, const char* name, float left, float button,
                   float right) {
  const std::string prefix(name);
  Ground(world, kLook, (prefix + " Ground").c_str(), left, button - kHoleHalfWidth);
  Ground(world, kLook, (prefix + " Hole").c_str(), button - kHoleHalfWidth,
         button + kHoleHalfWidth, -kHoleDepth, 8 - kHoleDepth);
  Ground(world, kLook, (prefix + " Ground Past").c_str(), button + kHoleHalfWidth, right);
  auto& pressed = *Place(world, kButtonPrefab, prefix + " Button", {button, -kHoleDepth})
                       .GetComponentInChildren<vendle::LevelButton>();
  auto& opened = *Place(world, kDoorPrefab, prefix + " Door", {button + kDoorBeyondButton, 0})
                      .GetComponentInChildren<vendle::LevelDoor>();
  WireSwitch(pressed.OnPressed, pressed.OnUnpressed, opened);
}

}  // namespace

// Push the crate to the right until it drops into the hole: on the button at the bottom it
// holds the door open. Jump over the hole, walk through the door and into the pit.
void BuildOpenDoors(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {20, 5}, kLook.hills);
  scenery::Hill(world, {16, 0}, {26, 6.5f}, kLook.hills);
  scenery::Cloud(world, {-2, 9}, 4);
  scenery::Cloud(world, {20, 10}, 5);

  LeftWall(world, kLook, -16);
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-7, 0}, "Push the crate onto the button");
  Place(world, kCratePrefab, "Crate", {-1, 0.5f});
  ButtonAndDoor(world, "Crate", -16, 6, 15);
  scenery::Sign(world, {12.5f, 0}, "It holds the door open");
  EndPit(world, kLook, {18, 0});
}

}  // namespace content
