#include "content/prefabs/progress.h"

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/checkpoint.h"
#include "game/mechanisms/finish.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kPole = Color::Bytes(200, 204, 212);
constexpr Color kBase = Color::Bytes(72, 76, 88);
constexpr Color kChequerDark = Color::Bytes(30, 30, 36);
constexpr Color kChequerLight = Color::Bytes(240, 240, 240);
constexpr Color kGoalGlow = Color::Bytes(255, 230, 120, 60);

// The origin stands half a unit above the ground, where a figure spawns.
constexpr float kGround = -0.5f;

// A trigger box over the height of a standing figure, on a static body for the editor.
void Area(GameObject& root, Vec2 size) {
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
  auto& area = root.AddComponent<engine::BoxCollider2D>();
  area.SetSize(size);
  area.SetOffset({0, kGround + size.y / 2});
  area.SetIsTrigger(true);
}

// A pole with a flag that turns from red to green once a figure has reached it; from then on
// its spawn point serves for respawns (above the start's, whose priority is 0).
void BuildCheckpoint(GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  Area(root, {1.2f, 3});
  PartSprite(root, "Base", {0, kGround + 0.08f}, {0.6f, 0.16f}, kBase);
  PartSprite(root, "Pole", {0, kGround + 1.5f}, {0.1f, 3}, kPole, 1);
  auto& flag = PartSprite(root, "Flag", {0.45f, kGround + 2.6f}, {0.8f, 0.5f},
                          Color{1, 0, 0, 1}, 2);
  flag.gameObject().tag = "IgnoreColor";  // the flag's colour tells reached from not
  auto& spawnpoint = root.AddComponent<vendle::Spawnpoint>();
  spawnpoint.active = false;
  spawnpoint.priority = 1;
  root.AddComponent<vendle::Checkpoint>().marker = &flag;
}

// Two posts under a chequered banner; a living figure walking through ends the level. The
// scene names where everybody goes next.
void BuildFinish(GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  Area(root, {2, 3.2f});
  for (float side : {-1.0f, 1.0f}) {
    PartSprite(root, "Post", {side * 1.1f, kGround + 1.75f}, {0.16f, 3.5f}, kPole, 1);
  }
  GameObject& banner = Part(root, "Banner", {0, kGround + 3.3f});
  constexpr int kSquares = 8;
  constexpr float kSquare = 2.4f / kSquares;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < kSquares; ++i) {
      Color color = (i + row) % 2 ? kChequerLight : kChequerDark;
      PartSprite(banner, "Square", {(i - (kSquares - 1) / 2.0f) * kSquare, (row - 0.5f) * kSquare},
                 {kSquare, kSquare}, color, 2);
    }
  }
  PartSprite(root, "Glow", {0, kGround + 1.6f}, {2, 3.2f}, kGoalGlow, -1);
  root.AddComponent<vendle::Finish>();
}

}  // namespace

void RegisterProgress(engine::Resources& resources) {
  resources.Register(kCheckpointPrefab, BuildCheckpoint, engine::Replication::kNetworked);
  resources.Register(kFinishPrefab, BuildFinish, engine::Replication::kNetworked);
}

}  // namespace content
