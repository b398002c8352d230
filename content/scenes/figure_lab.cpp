/*
 * Builds a test course for the figure, with a step, a slope, a drop and a low ceiling, and a
 * second figure that runs in place beside it. The camera and both figures are created before the
 * FigureLabDriver gets its pointers to them, and the driver sits on the figure it controls.
 */
#include <vector>

#include "content/parts/scene_parts.h"
#include "content/player/stickman.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/figure_lab_driver.h"
#include "game/player/stickman_controller.h"
#include "game/session/menu_stickman.h"

namespace content {

namespace {

using engine::Vec2;

constexpr engine::Color kSky = engine::Color::Bytes(226, 230, 236);
constexpr engine::Color kSolid = engine::Color::Bytes(128, 136, 150);

// Uses the same colour and sorting order as Ramp, so the slope and the blocks look like one piece
// of ground.
engine::GameObject& Block(engine::World& world, const char* name, Vec2 center, Vec2 size) {
  return StaticBlock(world, name, center, size, kSolid, /*sortingOrder=*/-5);
}

// A ramp rising from `foot` by `rise` over `run` to the right.
void Ramp(engine::World& world, Vec2 foot, float run, float rise) {
  engine::GameObject& ramp = world.CreateObject("Slope");
  ramp.transform().SetPosition(foot);
  // The points are relative to `foot`, where the object stands. Collider and sprite take the same
  // outline, so what is seen is also what is walked on.
  std::vector<Vec2> outline{{0, 0}, {run, 0}, {run, rise}};
  ramp.AddComponent<engine::PolygonCollider2D>().SetPoints(outline);
  auto& sprite = ramp.AddComponent<engine::SpriteRenderer>();
  sprite.shape = engine::SpriteShape::kPolygon;
  sprite.points = outline;
  sprite.color = kSolid;
  sprite.sortingOrder = -5;
}

}  // namespace

void BuildFigureLab(engine::World& world) {
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 2.2f;
  camera.backgroundColor = kSky;

  engine::GameObject& help = world.CreateObject("Help");
  help.transform().SetPosition({0, 2.95f});
  auto& label = help.AddComponent<engine::TextLabel>();
  label.text = "Arrows walk, Shift runs, hold a mouse button to aim, L goes limp";
  label.fontSize = 0.22f;
  label.color = engine::Color::Bytes(60, 64, 76);

  Block(world, "Ground", {10, -0.5f}, {70, 1});
  Block(world, "Step", {9, 0.1f}, {3, 0.2f});
  // A slope up to a plateau that ends in a drop of 1.6 m.
  Ramp(world, {13, 0}, 6, 1.6f);
  // Spans x = 19 to 23 with its top at 1.6, which is just where the ramp ends: 13 + 6 = 19, risen
  // by 1.6. Move or resize one and the other must follow, or a ledge appears between them.
  Block(world, "Plateau", {21, 0.8f}, {4, 1.6f});
  Block(world, "Low Ceiling", {-4.5f, 2.2f}, {4, 0.5f});
  Block(world, "West Wall", {-24.5f, 2}, {1, 4});
  Block(world, "East Wall", {44.5f, 2}, {1, 4});

  // The title-screen figure sprints in place on a treadmill, held at the hips by a pin so
  // that its feet run the belt back.
  constexpr Vec2 kTreadmill{-13.6f, 0.1f};
  // Half the height as centre puts the belt's top at y = 0.1, the height at which the runner is
  // spawned.
  Block(world, "Treadmill", {kTreadmill.x, kTreadmill.y / 2}, {2.4f, kTreadmill.y});
  vendle::StickmanController& runner = SpawnFigure(world, kTreadmill, "Menu Figure");
  // The pin goes on the main body after SpawnFigure has put the figure in its place on the belt.
  runner.rag->mainBody->gameObject().AddComponent<engine::HingeJoint2D>();
  auto& menu = runner.gameObject().AddComponent<vendle::MenuStickman>();
  menu.controller = &runner;
  menu.input = 1;

  vendle::StickmanController& figure = SpawnFigure(world, {0, 0}, "Lab Figure");
  auto& driver = figure.gameObject().AddComponent<vendle::FigureLabDriver>();
  driver.controller = &figure;
  driver.menuFigure = &runner;
  driver.view = &camera;
}

}  // namespace content
