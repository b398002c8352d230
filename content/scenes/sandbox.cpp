/*
 * Fills a world with sample shapes, a label, a line and particles, then adds a canvas with a
 * widget panel and touch controls. BuildSandbox creates the canvas and passes its transform to the
 * two UI builders, which hang their widgets below it. Widget callbacks can run after these
 * functions return, so they keep shared state or look objects up again by name.
 */
#include <string>

#include "content/scenes/scenes.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/player/player.h"

namespace content {

namespace {

using engine::Color;
using engine::SpriteRenderer;
using engine::SpriteShape;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// Returns the sprite so the caller can set what the arguments leave out, such as the wedge's
// points or the glass's sorting order.
SpriteRenderer& AddShape(engine::World& world, const char* name, SpriteShape shape, Vec3 position,
                         Vec2 size, Color color, float rotation = 0) {
  engine::GameObject& object = world.CreateObject(name);
  object.transform().SetPositionAndRotation(position, rotation);
  SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  return sprite;
}

void BuildWorldParts(engine::World& world) {
  engine::GameObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({3.5f, 0.5f, -10});
  camera.AddComponent<engine::Camera>().backgroundColor = Color::Bytes(38, 52, 78);
  camera.AddComponent<engine::PixelPerfectCamera>().assetsPPU = 48;

  AddShape(world, "Ground", SpriteShape::kBox, {0.5f, -4.5f}, {12, 1}, Color::Bytes(96, 110, 124));
  AddShape(world, "Crate", SpriteShape::kBox, {-3.8f, -2.9f}, {2, 2}, Color::Bytes(190, 130, 70),
           15);
  AddShape(world, "Ball", SpriteShape::kCircle, {-1.5f, -2.8f}, {2.4f, 2.4f},
           Color::Bytes(230, 80, 80));
  AddShape(world, "Capsule", SpriteShape::kCapsule, {1.2f, -2.5f}, {1, 3},
           Color::Bytes(90, 200, 120), -20);
  SpriteRenderer& wedge = AddShape(world, "Wedge", SpriteShape::kPolygon, {3.8f, -3.2f}, {1, 1},
                                   Color::Bytes(240, 200, 60));
  wedge.points = {{-1.2f, -0.8f}, {1.2f, -0.8f}, {1.2f, 0.4f}, {0, 1.2f}};
  wedge.flipX = true;
  SpriteRenderer& glass = AddShape(world, "Glass", SpriteShape::kBox, {-3.2f, -1.6f}, {3, 1.2f},
                                   Color(0.6f, 0.8f, 1.0f, 0.45f));
  // The glass overlaps the crate and the ball; the higher order draws it over them, so they show
  // through its 0.45 alpha.
  glass.sortingOrder = 1;
  AddShape(world, "Beam", SpriteShape::kCapsule, {0, 1.5f}, {5, 0.6f}, Color::Bytes(170, 120, 220),
           8);

  engine::GameObject& label = world.CreateObject("Label");
  label.transform().SetPosition({0, 4.4f});
  engine::TextLabel& text = label.AddComponent<engine::TextLabel>();
  text.text = "Sandbox <color=#ffcc33>world label</color>";
  text.fontSize = 1.0f;

  engine::GameObject& line = world.CreateObject("Line");
  engine::LineRenderer& stroke = line.AddComponent<engine::LineRenderer>();
  stroke.positions[0] = {-6, 3};
  stroke.positions[1] = {5.5f, 0};
  stroke.width = 0.12f;
  stroke.color = Color::Bytes(120, 230, 255);

  // The name is a key: the panel's toggle finds this object by it and expects a ParticleSystem on
  // it.
  engine::GameObject& sparks = world.CreateObject("Sparks");
  sparks.transform().SetPosition({-4.5f, 2});
  engine::ParticleSystem& burst = sparks.AddComponent<engine::ParticleSystem>();
  burst.burstCount = 60;
  // At 40 a second and 1.6 seconds of life, steady emission keeps about 64 particles alive,
  // besides the burst of 60.
  burst.rateOverTime = 40;
  burst.startSpeed = 3;
  burst.startLifetime = 1.6f;
  burst.startSize = 0.3f;
  burst.gravity = 1.5f;
}

// Each layout triple is anchor, offset and size. Most rows hang from the panel's top centre {0.5,
// 1}, so a more negative y lies lower. The offsets are set by hand, so a new or taller row means
// moving the ones below it.
void BuildMenuPanel(engine::World& world, engine::Transform& canvas) {
  engine::Panel& panel = ui::CreatePanel(canvas, "Panel", {{1, 1}, {-20, -20}, {400, 520}},
                                         Color::Bytes(24, 28, 38, 225));
  panel.cornerRadius = 14;
  engine::Transform& at = panel.transform();
  engine::Text& title =
      ui::CreateText(at, "Title", "Widgets", {{0.5f, 1}, {0, -36}, {360, 40}}, 30);
  engine::Text& status =
      ui::CreateText(at, "Status", "<color=#7fdc7f>Ready</color> - no clicks yet",
                     {{0.5f, 1}, {0, -78}, {360, 32}}, 20);
  title.color = Color::Bytes(255, 220, 120);

  engine::Button& button =
      ui::CreateButton(at, "Button", "Click me", {{0.5f, 1}, {0, -130}, {360, 52}});
  // The handler keeps a Ref and tests it on each click, so a click after the status text is gone
  // changes nothing, the count included.
  engine::Ref<engine::Text> statusRef(status);
  // Shared ownership lets the counter outlive this function, and copies of the handler count on
  // the same number.
  auto clicks = std::make_shared<int>(0);
  button.onClick.Add([statusRef, clicks] {
    if (engine::Text* line = statusRef.get()) {
      line->text = "<color=#7fdc7f>Clicked</color> " + std::to_string(++*clicks) + " times";
    }
  });

  engine::Toggle& toggle =
      ui::CreateToggle(at, "Toggle", "Show particles", {{0.5f, 1}, {0, -194}, {360, 40}});
  // Set before the handler is added and without notifying, so building the panel neither starts
  // nor stops the particles.
  toggle.SetIsOnWithoutNotify(true);
  // The handler refers to the world and the toggle directly, so both must still exist whenever it
  // runs. The particles are looked up on each change, and a missing object is skipped.
  toggle.onValueChanged.Add([&world, &toggle] {
    if (engine::GameObject* sparks = world.Find("Sparks")) {
      auto* burst = sparks->GetComponent<engine::ParticleSystem>();
      toggle.isOn() ? burst->Play() : burst->Stop();
    }
  });

  ui::CreateText(at, "Slider Label", "Volume", {{0.5f, 1}, {0, -244}, {360, 28}}, 20);
  engine::Slider& slider = ui::CreateSlider(at, "Slider", {{0.5f, 1}, {0, -278}, {360, 32}});
  slider.SetValueWithoutNotify(0.65f);

  engine::InputField& field =
      ui::CreateInputField(at, "Name", "Your nickname", {{0.5f, 1}, {0, -336}, {360, 48}});
  field.characterLimit = static_cast<int>(vendle::kLongestNickname);
  field.SetTextWithoutNotify("Player #12345");

  ui::CreateDropdown(at, "Team", {"Team 1", "Team 2", "Team 3"}, {{0.5f, 1}, {0, -400}, {360, 48}});
  // Anchored to the bottom edge, unlike the rows above, so it keeps its place there if the panel's
  // height changes.
  ui::CreateText(at, "Hint", "Drag the sticks, hold Use.", {{0.5f, 0}, {0, 14}, {360, 30}}, 18,
                 engine::TextAlign::kCenter)
      .color = Color::Bytes(170, 180, 200);
}

void BuildTouchControls(engine::Transform& canvas) {
  engine::Joystick& left = ui::CreateJoystick(canvas, "Left Stick", engine::JoystickKind::kFixed,
                                              {{0, 0}, {30, 30}, {180, 180}});
  left.handleRange = 0.6f;
  ui::CreateJoystick(canvas, "Right Stick", engine::JoystickKind::kFloating,
                     {{1, 0}, {-20, 16}, {300, 150}});
  // The right stick's area reaches 320 in from the right edge, 20 of inset plus 300 of width, so
  // an offset of -340 leaves 20 between it and the button.
  ui::CreateHoldButton(canvas, "Use", "Use", {{1, 0}, {-340, 40}, {100, 100}});
}

}  // namespace

// A scene that shows one of every kind of engine part.
void BuildSandbox(engine::World& world) {
  BuildWorldParts(world);
  engine::GameObject& canvas = ui::CreateCanvas(world, "Canvas");
  BuildMenuPanel(world, canvas.transform());
  BuildTouchControls(canvas.transform());
}

}  // namespace content
