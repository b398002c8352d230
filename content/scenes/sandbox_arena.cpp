#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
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

constexpr engine::Color kSolid = engine::Color::Bytes(110, 118, 132);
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

void BuildSandboxArena(engine::World& world) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);

  StaticBlock(world, "Ground", {0, -1}, {60, 2}, kSolid);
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
}

}  // namespace content
