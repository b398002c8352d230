/*
 * Assembles the simplest level pieces in code, one builder function for each template. The fixed
 * pieces get a static body, a collider and a tinted sprite, mostly through StaticBox; the crate
 * and the ball get a dynamic body and pass through MakeLooseProp. Shading and highlights are child
 * sprites made by Detail, which carry no collider of their own here and so leave a piece's shape
 * to its root. RegisterLevelPrefabs pairs the builders with names and replication modes in one
 * table and hands them to the resources.
 */
#include "content/prefabs/level_prefabs.h"

#include <string>
#include <vector>

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/editor_overlay.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::SpriteShape;
using engine::Vec2;

// Joined with a piece's name, this has to give the same text as the path constants in the header:
// "Level Prefabs/" and "Long Platform" make kLongPlatformPrefab.
constexpr const char* kFolder = "Level Prefabs/";
constexpr Color kStone = Color::Bytes(128, 140, 156);
constexpr Color kPlatform = Color::Bytes(98, 160, 210);
constexpr Color kPlank = Color::Bytes(196, 150, 92);
constexpr Color kRamp = Color::Bytes(120, 178, 110);
constexpr Color kWall = Color::Bytes(150, 120, 150);
constexpr Color kCrate = Color::Bytes(186, 132, 72);
constexpr Color kBall = Color::Bytes(226, 92, 84);
constexpr Color kSpawn = Color::Bytes(110, 230, 140, 200);
// Details drawn over a tinted piece keep their own shade.
constexpr Color kShade = Color(0, 0, 0, 0.28f);
constexpr Color kShine = Color(1, 1, 1, 0.35f);

// A child sprite the level's tint leaves alone.
SpriteRenderer& Detail(GameObject& owner, const char* name, SpriteShape shape, Vec2 at, Vec2 size,
                       Color color, float rotation = 0) {
  // Sorting order 1 puts the detail above the root sprites, which the ramp, ball and spawn point
  // draw at 0.
  SpriteRenderer& detail = PartSprite(owner, name, at, size, color, 1, shape);
  detail.gameObject().tag = "IgnoreColor";
  detail.transform().SetLocalRotation(rotation);
  return detail;
}

engine::Rigidbody2D& Body(GameObject& root, engine::RigidbodyType2D type) {
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(type);
  return body;
}

// A static box-shaped piece of level geometry of the given size.
void StaticBox(GameObject& root, Vec2 size, Color color) {
  Body(root, engine::RigidbodyType2D::Static);
  root.AddComponent<engine::BoxCollider2D>().SetSize(size);
  AddSprite(root, size, color);
  // The strip is 0.08 thick and centred 0.04 below the top, so it ends flush with the collider: on
  // the 1 by 1 block it covers y from 0.42 to 0.5.
  Detail(root, "Edge", SpriteShape::kBox, {0, size.y * 0.5f - 0.04f}, {size.x, 0.08f}, kShine);
}

void Block(GameObject& root) {
  StaticBox(root, {1, 1}, kStone);
}
void LongPlatform(GameObject& root) {
  StaticBox(root, {6, 0.5f}, kPlatform);
}
void ThinPlank(GameObject& root) {
  StaticBox(root, {4, 0.15f}, kPlank);
}
void Wall(GameObject& root) {
  StaticBox(root, {0.5f, 4}, kWall);
}

void Ramp(GameObject& root) {
  // Collider and sprite share this outline, so what is seen is what is stood on. It is a right
  // triangle 2 wide and 1 high that climbs to the right at about 27 degrees.
  const std::vector<Vec2> outline{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}};
  Body(root, engine::RigidbodyType2D::Static);
  root.AddComponent<engine::PolygonCollider2D>().SetPoints(outline);
  AddSprite(root, {1, 1}, kRamp, 0, SpriteShape::kPolygon).points = outline;
}

void Crate(GameObject& root) {
  Body(root, engine::RigidbodyType2D::Dynamic);
  MakeLooseProp(root);
  root.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
  AddSprite(root, {1, 1}, kCrate);
  Detail(root, "Frame Top", SpriteShape::kBox, {0, 0.43f}, {1, 0.14f}, kShade);
  Detail(root, "Frame Bottom", SpriteShape::kBox, {0, -0.43f}, {1, 0.14f}, kShade);
  // Turned by 45 degrees, the brace reaches (0.6 + 0.06) * 0.71, about 0.47, from the middle along
  // each axis, so its corners stay inside the crate's half width of 0.5.
  Detail(root, "Brace", SpriteShape::kBox, {}, {1.2f, 0.12f}, kShade, 45);
}

void Ball(GameObject& root) {
  Body(root, engine::RigidbodyType2D::Dynamic);
  MakeLooseProp(root);
  // Half of the sprite's size of 1, so the drawn circle and the collider coincide.
  root.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
  AddSprite(root, {1, 1}, kBall, 0, SpriteShape::kCircle);
  Detail(root, "Shine", SpriteShape::kCircle, {-0.17f, 0.17f}, {0.28f, 0.28f}, kShine);
}

// Where team 0 respawns; its marker shows in the editor only. The trigger area lets the
// editor pick it and stays out of every figure's way.
void TeamSpawnpoint(GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  root.AddComponent<vendle::Spawnpoint>().team = 0;
  auto& area = root.AddComponent<engine::BoxCollider2D>();
  area.SetSize({0.8f, 1.6f});
  area.SetIsTrigger(true);
  AddSprite(root, {0.8f, 1.6f}, kSpawn, 0, SpriteShape::kCapsule);
  // The points are relative to the child at y 0.2, so the arrow points down with its tip at y
  // -0.15.
  Detail(root, "Arrow", SpriteShape::kPolygon, {0, 0.2f}, {1, 1}, kShade).points = {
      {-0.25f, 0}, {0.25f, 0}, {0, -0.35f}};
  root.AddComponent<vendle::EditorOnly>();
}

}  // namespace

void RegisterLevelPrefabs(engine::Resources& resources) {
  using engine::Replication;
  // The replication default lets the fixed pieces leave it out; a piece that must be networked has
  // to name it in its table row.
  struct Piece {
    const char* name;
    void (*build)(GameObject&);
    Replication replication = Replication::kPlain;
  };
  const Piece pieces[] = {
      {"Block", Block},
      {"Long Platform", LongPlatform},
      {"Thin Plank", ThinPlank},
      {"Ramp", Ramp},
      {"Wall", Wall},
      {"Crate", Crate, Replication::kNetworked},
      {"Ball", Ball, Replication::kNetworked},
      {"Spawnpoint", TeamSpawnpoint, Replication::kNetworked},
  };
  for (const Piece& piece : pieces) {
    // The folder is made a std::string first because two plain character pointers can't be added.
    resources.Register(std::string(kFolder) + piece.name, piece.build, piece.replication);
  }
}

}  // namespace content
