#include "content/parts/scene_parts.h"
#include "content/parts/scenery.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/hazards.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/scenes.h"
#include "content/scenes/timed_run.h"
#include "engine/core/world.h"

namespace content {

namespace {

using engine::Color;

// A firing range under a low, overcast sky.
constexpr LevelLook kLook{Color::Bytes(128, 140, 150), Color::Bytes(214, 218, 214),
                          Color::Bytes(96, 100, 78), Color::Bytes(150, 156, 132)};
// The ledge the way in ends at, over the yard where the last turret stands.
constexpr float kLedgeEdge = 20;
constexpr float kYard = -2.4f;

}  // namespace

// Walk out from under the shelter: the gate turret stares at the bot on the shelter's roof,
// whose bullets fall short into the roof, so walk under the gatehouse while it does. On the
// ledge beyond, push the crate over the edge onto the button below, which stands the last
// turret down; step back, run and jump over the wall that hides the ledge from that turret,
// and on into the pit.
void BuildTurrets(engine::World& world) {
  BeginRun(world, kLook);
  scenery::Hill(world, {-6, 0}, {24, 5}, kLook.hills);
  scenery::Hill(world, {30, 0}, {30, 6}, kLook.hills);
  scenery::Cloud(world, {2, 10}, 6, Color::Bytes(236, 236, 232, 220));
  scenery::Cloud(world, {34, 11}, 5, Color::Bytes(236, 236, 232, 220));

  LeftWall(world, kLook, -16);
  Ground(world, kLook, "Ground", -16, kLedgeEdge);
  StaticBlock(world, "Shelter Roof", {-11, 3.2f}, {10, 1.6f}, kLook.ground);
  Place(world, kBotPrefab, "Bot On The Roof", {-13, 4});
  StartAt(world, {-12, 0.5f});
  scenery::Sign(world, {-7, 0}, "Turrets shoot what they see");
  // A pistol on a block behind the start, for whoever wants to shoot back.
  Place(world, kBlockPrefab, "Gun Block", {-15, 0.5f});
  Place(world, kPistolPrefab, "Pistol", {-15, 1.3f});

  // The gatehouse: a turret on its deck watching the way in, walked under.
  StaticBlock(world, "Gatehouse Deck", {11, 2.9f}, {4, 0.6f}, kLook.ground);
  StaticBlock(world, "Gatehouse Back", {12.7f, 5.1f}, {0.6f, 3.8f}, kLook.ground);
  Place(world, kTurretPrefab, "Gate Turret", {10.6f, 3.2f});
  scenery::Sign(world, {2, 0}, "The bot on the roof draws its fire");

  // Below the ledge a turret that rests while its button is held, behind a wall that hides
  // the ledge from it.
  scenery::Sign(world, {15, 0}, "Drop the crate onto its button");
  Crate(world, "Crate", {kLedgeEdge - 1.5f, 0.5f});
  Ground(world, kLook, "Yard", kLedgeEdge, 33, kYard);
  Place(world, kButtonTurretPrefab, "Button Turret", {kLedgeEdge + 0.9f, kYard});
  Place(world, kWallPrefab, "Blind", {kLedgeEdge + 2.4f, kYard + 2});
  EndPit(world, kLook, {36, kYard});
}

}  // namespace content
