/*
 * Creates the background of a level from drawn objects that have neither collider nor body. Hills,
 * clouds and signs each hang their shapes on one object placed at the given point, so the shape
 * coordinates are local to it. Sorting orders, not the order of the calls, put clouds over hills
 * and signs over both.
 */
#include "content/parts/scenery.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/parts/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/render/backdrop.h"
#include "engine/render/sprite_renderer.h"

namespace content::scenery {

namespace {

using engine::Color;
using engine::SpriteShape;
using engine::Vec2;

// Far behind the pieces of play (which draw from -5 up), nearer things over farther ones.
constexpr int kHillOrder = -40;
constexpr int kCloudOrder = -30;
constexpr int kSignOrder = -10;

constexpr int kHillSegments = 16;
constexpr float kHintSize = 0.42f;      // the hint's line height in world units
constexpr float kHintCharWidth = 0.52f;  // of the line height, for an average character
constexpr float kBoardHeight = 0.7f;
constexpr float kBoardLift = 1.55f;     // the board's middle over the foot of its post
constexpr Color kPost = Color::Bytes(112, 84, 56);
constexpr Color kBoard = Color::Bytes(236, 214, 164);
constexpr Color kBoardEdge = Color::Bytes(150, 112, 70);
constexpr Color kHint = Color::Bytes(50, 38, 26);

engine::GameObject& Placed(engine::World& world, const char* name, Vec2 at) {
  engine::GameObject& object = world.CreateObject(name);
  object.transform().SetPosition(at);
  return object;
}

}  // namespace

void Sky(engine::World& world, Color top, Color bottom) {
  auto& sky = world.CreateObject("Sky").AddComponent<engine::Backdrop>();
  sky.top = top;
  sky.bottom = bottom;
}

void Hill(engine::World& world, Vec2 foot, Vec2 size, Color color) {
  std::vector<Vec2> dome;
  // Inclusive on purpose: 16 segments need 17 points, and the last one closes the arc at the left
  // end of the base.
  for (int i = 0; i <= kHillSegments; ++i) {
    float angle = engine::kPi * i / kHillSegments;
    // Half an ellipse with its base on the local x axis. For a size of {8, 3} it runs from (4, 0)
    // over (0, 3) at i = 8 to (-4, 0).
    dome.push_back({std::cos(angle) * size.x / 2, std::sin(angle) * size.y});
  }
  AddSprite(Placed(world, "Hill", foot), size, color, kHillOrder, SpriteShape::kPolygon).points =
      std::move(dome);
}

void Cloud(engine::World& world, Vec2 at, float width, Color color) {
  engine::GameObject& cloud = Placed(world, "Cloud", at);
  // The three puffs overlap and together span nearly the full width: for a width of 10, the left
  // one starts at -4.75 and the right one ends at 4.9.
  AddSprite(cloud, {width * 0.5f, width * 0.3f}, color, kCloudOrder, SpriteShape::kCircle);
  PartSprite(cloud, "Puff Left", {-width * 0.25f, -width * 0.04f}, {width * 0.45f, width * 0.22f},
             color, kCloudOrder, SpriteShape::kCircle);
  PartSprite(cloud, "Puff Right", {width * 0.24f, -width * 0.03f}, {width * 0.5f, width * 0.24f},
             color, kCloudOrder, SpriteShape::kCircle);
}

void Sign(engine::World& world, Vec2 foot, const char* hint) {
  // Counts characters, not bytes, so an accented letter widens the board once. Ten characters give
  // 10 * 0.42 * 0.52 + 0.6 = 2.78 units; an empty hint still leaves a board of 0.6.
  const float width =
      static_cast<float>(engine::Utf8Length(hint)) * kHintSize * kHintCharWidth + 0.6f;
  engine::GameObject& sign = Placed(world, "Sign", foot);
  // The post ends at the board's middle, where the board covers its top. Post, edge and board
  // share one sorting order and are created from back to front, so keep them in this sequence.
  PartSprite(sign, "Post", {0, kBoardLift / 2}, {0.14f, kBoardLift}, kPost, kSignOrder);
  // The extra 0.12 shows as a rim of 0.06 on each side of the board.
  PartSprite(sign, "Board Edge", {0, kBoardLift}, {width + 0.12f, kBoardHeight + 0.12f}, kBoardEdge,
             kSignOrder);
  PartSprite(sign, "Board", {0, kBoardLift}, {width, kBoardHeight}, kBoard, kSignOrder);
  engine::GameObject& text = Part(sign, "Hint", {0, kBoardLift});
  auto& label = text.AddComponent<engine::TextLabel>();
  label.text = hint;
  label.fontSize = kHintSize;
  label.color = kHint;
  // One above the board, so the text cannot fall behind it, yet still at -9 and below the pieces
  // of play.
  label.sortingOrder = kSignOrder + 1;
}

}  // namespace content::scenery
