#include "content/parts/arena_parts.h"
#include "content/parts/scene_parts.h"
#include "content/prefabs/blades.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/hazards.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/arena.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/joint_break_sync.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Vec2;

// A sunny meadow.
constexpr engine::Color kSky = engine::Color::Bytes(168, 212, 244);
constexpr engine::Color kGrass = engine::Color::Bytes(92, 150, 78);
constexpr engine::Color kHill = engine::Color::Bytes(150, 196, 128);
constexpr engine::Color kFarHill = engine::Color::Bytes(188, 218, 176);
constexpr engine::Color kSun = engine::Color::Bytes(255, 236, 150);
constexpr engine::Color kSolid = engine::Color::Bytes(120, 112, 100);
constexpr engine::Color kGlue = engine::Color::Bytes(120, 190, 90, 160);

// A glue pad holding a crate that rests in it: the crate is welded on first touch and comes
// loose when something pulls it with more than the glue's break force.
void GluedCrate(engine::World& world, Vec2 at) {
  engine::GameObject& glue = world.CreateObject("Glue");
  glue.transform().SetPosition(at);
  glue.AddComponent<engine::NetworkIdentity>();
  glue.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
  glue.AddComponent<engine::BoxCollider2D>().SetSize({1.2f, 0.3f});
  auto& pad = glue.AddComponent<engine::SpriteRenderer>();
  pad.size = {1.2f, 0.3f};
  pad.color = kGlue;
  glue.AddComponent<vendle::JointBreakSync>();

  Crate(world, "Glued Crate", {at.x, at.y + 0.5f});  // sunk a little into the pad
}

}  // namespace

// The first arena, and what a dedicated host serves: a free-for-all meadow with weapons on
// stands right of the right platform, three bots to practise on, loose crates and a ball, a saw blade
// by the right wall and a landmine by the left one.
void BuildSandboxArena(engine::World& world) {
  BeginArena(world, kSky, kGrass, 120);

  Scenery(world, "Far Hill", {-14, -3}, {44, 14}, kFarHill, engine::SpriteShape::kCircle, -22);
  Scenery(world, "Hill", {16, -4}, {36, 12}, kHill, engine::SpriteShape::kCircle, -21);
  Scenery(world, "Sun", {-22, 13}, {4, 4}, kSun, engine::SpriteShape::kCircle, -23);
  Place(world, kDriftingCloudPrefab, "Cloud West", {-18, 11});
  Place(world, kDriftingCloudPrefab, "Cloud East", {10, 12});

  StaticBlock(world, "Ground", {0, -1}, {60, 2}, kGrass);
  StaticBlock(world, "Left Wall", {-31, 6}, {2, 16}, kSolid);
  StaticBlock(world, "Right Wall", {31, 6}, {2, 16}, kSolid);
  StaticBlock(world, "Platform Left", {-12, 3}, {8, 0.5f}, kSolid);
  StaticBlock(world, "Platform Right", {12, 5}, {8, 0.5f}, kSolid);
  StaticBlock(world, "Step", {4, 0.4f}, {3, 0.8f}, kSolid);

  SpawnPoint(world, "Spawn Low", {-4, 0.5f}, 0);
  SpawnPoint(world, "Spawn Main", {0, 0.5f}, 1);
  // A spawn point that takes over once a figure has walked onto the right platform.
  vendle::Spawnpoint& ledge = SpawnPoint(world, "Spawn Ledge", {12, 5.5f}, 2);
  ledge.active = false;
  ledge.activateWithTrigger = true;
  auto& area = ledge.gameObject().AddComponent<engine::BoxCollider2D>();
  area.SetSize({6, 3});
  area.SetIsTrigger(true);

  GluedCrate(world, {-8, 0.15f});

  // The weapons past the right platform.
  StandWith(world, kPistolPrefab, "Pistol", 16, 0.1f, kStandWood);
  StandWith(world, kRiflePrefab, "Rifle", 18, 0.1f, kStandWood);
  StandWith(world, kSwordPrefab, "Sword", 20, 0.3f, kStandWood);
  Place(world, kDynamitePrefab, "Dynamite Between The Bots", {24.5f, 0.25f});

  // Bots to practise on: two on the meadow with dynamite between them, one on the left
  // platform.
  Place(world, kBotPrefab, "Bot Near", {22.5f, 0});
  Place(world, kBotPrefab, "Bot Far", {26.5f, 0});
  Place(world, kBotPrefab, "Bot On The Platform", {-10, 3.25f});

  Crate(world, "Crate Bottom", {-27.5f, 0.4f});
  Crate(world, "Crate Top", {-27.5f, 1.2f});
  Place(world, "Level Prefabs/Ball", "Ball", {-20.5f, 0.5f});

  // What waits by the walls.
  Place(world, kSawBladePrefab, "Saw Blade", {28, 0.3f});
  Place(world, kLandminePrefab, "Landmine", {-29, 0});
}

}  // namespace content
