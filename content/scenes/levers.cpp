#include <initializer_list>

#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/mechanisms.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// An autumn quarry under a pale, hazy sky.
constexpr LevelLook kLook{Color::Bytes(150, 170, 196), Color::Bytes(238, 226, 206),
                          Color::Bytes(140, 110, 84), Color::Bytes(196, 150, 110)};
constexpr float kPlateauTop = 1;
constexpr float kLedgeTop = 1.4f;
// Low enough for a walking jump.
constexpr float kHurdleHeight = 1.2f;

GameObject& Lever(engine::World& world, const char* name, Vec2 at) {
  return Place(world, kLeverPrefab, name, at);
}

// A wall cut down to a hurdle of `height`, standing on the ground at `foot`.
void Hurdle(engine::World& world, Vec2 foot, float height) {
  constexpr float kWallHeight = 4;
  GameObject& wall = Place(world, kWallPrefab, "Hurdle", {foot.x, foot.y + height / 2});
  wall.transform().SetLocalScale({1, height / kWallHeight, 1});
}

// Wires along the ground (and down the ledge) from `points[0]` through each point in turn.
void Wiring(engine::World& world, std::initializer_list<Vec2> points) {
  GameObject& wiring = world.CreateObject("Wiring");
  for (const Vec2* from = points.begin(); from + 1 != points.end(); ++from) {
    Wire(wiring, *from, *(from + 1));
  }
}

}  // namespace

// The way runs left. Walk down the ramp and push both levers of the gate over on the way to
// its door. Push the low lever over, hop the hurdle, jump onto the ledge and push the high
// lever over: with both down, the lamp lights and the door beyond opens. At the last door one
// lever is enough: walk into it, through the door and on into the pit.
void BuildLevers(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-30, 0}, {26, 6}, kLook.hills);
  scenery::Hill(world, {4, 0}, {24, 4.5f}, kLook.hills);
  scenery::Cloud(world, {-20, 9}, 4.5f);
  scenery::Cloud(world, {8, 10}, 3.5f);

  RightWall(world, kLook, 20);
  Ground(world, kLook, "Start Plateau", 8, 20, kPlateauTop);
  StartAt(world, {17.5f, kPlateauTop + 0.5f});
  scenery::Sign(world, {13, kPlateauTop}, "Walk left into a lever to push it over");
  Place(world, kRampPrefab, "Ramp", {7, kPlateauTop / 2});
  Ground(world, kLook, "Ground", -39, 8);

  // Both levers of the gate open its door.
  Place(world, kTwoLeverGatePrefab, "Two Lever Gate", {-2, 0});

  // The same with pieces far apart: the lamp shows the gate.
  GameObject& low = Lever(world, "Low Lever", {-7, 0});
  Hurdle(world, {-10, 0}, kHurdleHeight);
  Ground(world, kLook, "Ledge", -22, -14, kLedgeTop, kLedgeTop + 1);
  scenery::Sign(world, {-16.5f, kLedgeTop}, "Both levers open it");
  GameObject& high = Lever(world, "High Lever", {-20, kLedgeTop});
  GameObject& both = Place(world, kAndGatePrefab, "Both Levers", {-24, 0});
  GameObject& lamp = Place(world, kLampPrefab, "Lamp", {-25, 0});
  GameObject& door = Place(world, kDoorPrefab, "Ledge Door", {-26.5f, 0});
  Wiring(world, {{-7, 0.15f}, {-24, 0.15f}});
  Wiring(world, {{-20, kLedgeTop + 0.15f}, {-22, kLedgeTop + 0.15f}, {-22, 0.15f}});
  Link(low, both, 0);
  Link(high, both, 1);
  Link(both, lamp);
  Link(both, door);

  // One of two is enough: the last door has a lever on either side.
  GameObject& near = Lever(world, "Near Lever", {-30, 0});
  GameObject& far = Lever(world, "Far Lever", {-36, 0});
  GameObject& either = Place(world, kOrGatePrefab, "Either Lever", {-31.5f, 0});
  GameObject& last = Place(world, kDoorPrefab, "Last Door", {-33, 0});
  Wiring(world, {{-30, 0.15f}, {-36, 0.15f}});
  Link(near, either, 0);
  Link(far, either, 1);
  Link(either, last);
  scenery::Sign(world, {-28, 0}, "One lever is enough");
  EndPit(world, kLook, {-42, 0}, -1);
}

}  // namespace content
