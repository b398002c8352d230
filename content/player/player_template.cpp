/*
 * Builds the networked player, its debris effect, the camera and the touch controls out of
 * components. RegisterPlayer hands the resources the two builder functions; BuildPlayer in turn
 * loads the body and debris templates by path, so both have to be registered before it runs. The
 * parts are wired with plain pointers: the player points at its controller and name label, the
 * overlay at its sticks, buttons and texts. Those targets sit on the same object or its children,
 * so they are meant to live and go together.
 */
#include "content/player/player_template.h"

#include <array>

#include "content/player/pose_rig.h"
#include "content/player/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/figure_sounds.h"
#include "game/player/joysticks.h"
#include "game/player/player.h"
#include "game/player/remains_sync.h"
#include "game/player/sync_stamp.h"
#include "game/player/smort_button.h"
#include "game/player/stickman_controller.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

// A jump of one step of this force on each limb lifts the 3.5 kg figure's torso about 1.8 m;
// the take-off loads its joints with less than 40 N, far below the figure's break force.
constexpr float kJumpForce = 90;
// Roughly the time a jump spends in the air.
constexpr float kJumpDelay = 1.2f;
constexpr float kLabelSize = 0.9f;
// Pixels per world unit: the reference height of 240 divided by 16 gives the 15 units of the
// default zoom.
constexpr int kDefaultPixelSize = 16;
// 15 world units of height at the default zoom, 40 with the camera button held, in any window.
constexpr int kReferenceHeight = 240;

// One colour per player outside team levels, in join order; far apart from each other and from
// the levels' greys.
constexpr std::array<Color, 8> kPlayerColors = {
    Color::Bytes(24, 24, 28),   Color::Bytes(214, 56, 56),  Color::Bytes(40, 110, 220),
    Color::Bytes(30, 150, 70),  Color::Bytes(200, 140, 0),  Color::Bytes(150, 60, 190),
    Color::Bytes(0, 150, 160),  Color::Bytes(220, 90, 150)};

// A single puff: with looping off and a rate of 0, the burst of 12 particles is all that is
// emitted. The end colour is the start colour with zero alpha, so the particles fade out without
// changing hue.
void BuildDebris(engine::GameObject& root) {
  auto& burst = root.AddComponent<engine::ParticleSystem>();
  burst.loop = false;
  burst.rateOverTime = 0;
  burst.burstCount = 12;
  burst.startSpeed = 4;
  burst.startLifetime = 0.6f;
  burst.gravity = 9.81f;
  burst.startColor = Color::Bytes(150, 120, 90);
  burst.endColor = Color::Bytes(150, 120, 90, 0);
  // The effect removes itself. Its particles live 0.6 s, so a delay of 2 s cuts none of them
  // short; raise it along with startLifetime.
  root.world().Destroy(root, 2);
}

// Creates a child of `parent` whose offset is measured from `anchor`, given as a fraction of the
// parent: {0, 0} is the bottom left corner and {1, 1} the top right. Offsets from a right or top
// anchor are therefore negative to stay on the screen.
engine::GameObject& UiBox(engine::World& world, const char* name, engine::Transform& parent,
                          Vec2 anchor, Vec2 position, Vec2 size) {
  engine::GameObject& object = world.CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
  return object;
}

// Makes a round button whose HoldButton only detects the finger; its down and up events are passed
// to the SmortButton on the same object, which is what the caller gets to read.
vendle::SmortButton& HoldButton(engine::World& world, const char* name, const char* caption,
                                engine::Transform& parent, Vec2 anchor, Vec2 position) {
  engine::GameObject& object = UiBox(world, name, parent, anchor, position, {120, 120});
  auto& button = object.AddComponent<engine::HoldButton>();
  button.normalColor = Color(1, 1, 1, 0.3f);
  button.pressedColor = Color(1, 1, 1, 0.6f);
  // Half of the 120 box size, which turns the square into a circle; change the two together.
  button.cornerRadius = 60;
  auto& smort = object.AddComponent<vendle::SmortButton>();
  button.onDown.Add(smort, &vendle::SmortButton::Press);
  button.onUp.Add(smort, &vendle::SmortButton::Release);
  engine::GameObject& label = world.CreateObject("Text", &object.transform());
  // The caption fills the whole button, so centring the text centres it on the circle.
  label.AddComponent<engine::RectTransform>().Stretch();
  auto& text = label.AddComponent<engine::Text>();
  text.text = caption;
  text.alignment = engine::TextAlign::kCenter;
  text.color = Color(0, 0, 0, 0.7f);
  return smort;
}

engine::Text& TimeText(engine::World& world, const char* name, engine::Transform& parent,
                       Vec2 position, const char* initial, float size) {
  // Anchored to the middle of the top edge. The box is 8 taller than the font, so a size of 36
  // gets a height of 44.
  engine::GameObject& object = UiBox(world, name, parent, {0.5f, 1}, position, {400, size + 8});
  auto& text = object.AddComponent<engine::Text>();
  text.text = initial;
  text.fontSize = size;
  text.alignment = engine::TextAlign::kCenter;
  text.color = Color::Bytes(30, 34, 40);
  return text;
}

}  // namespace

void BuildPlayer(engine::GameObject& root) {
  engine::World& world = root.world();
  root.AddComponent<engine::NetworkIdentity>();
  // Comes before the Player, which needs the controller's address. This call also builds the pose
  // rig and the animator on the root.
  auto& controller = AddStickmanController(root);

  auto& player = root.AddComponent<vendle::Player>();
  player.controller = &controller;
  // Indexed by team, with entry 0 for no team, so the order of kTeamColors has to match the team
  // numbers.
  player.teamColors.assign(kTeamColors.begin(), kTeamColors.end());
  player.playerColors.assign(kPlayerColors.begin(), kPlayerColors.end());
  // These are templates to copy from later; no body or debris appears in the world here.
  player.ragdollPrefab = world.resources().Load(kStickmanPrefab);
  player.debrisPrefab = world.resources().Load(kDebrisPrefab);
  player.jumpForce = kJumpForce;
  player.jumpDelay = kJumpDelay;
  root.AddComponent<vendle::RemainsSync>();
  root.AddComponent<vendle::SyncStamp>();
  root.AddComponent<vendle::FigureSounds>();

  engine::GameObject& label = world.CreateObject("Nickname", &root.transform());
  auto& text = label.AddComponent<engine::TextLabel>();
  text.fontSize = kLabelSize;
  // A starting colour only: the ink of team 0, which is also the first of kPlayerColors.
  text.color = kTeamColors[0];
  text.sortingOrder = 10;
  player.nicknameMesh = &text;
}

void RegisterPlayer(engine::Resources& resources) {
  // Goes first because BuildPlayer loads the debris template by this path. Debris is registered
  // without the networked flag, unlike the player.
  resources.Register(kDebrisPrefab, BuildDebris);
  resources.Register(kPlayerPrefab, BuildPlayer, engine::Replication::kNetworked);
}

void BuildCameraHolder(engine::World& world) {
  engine::GameObject& holder = world.CreateObject("Camera Holder");
  holder.transform().SetPosition({0, 0, -10});
  // The camera is a child at the holder's origin, so moving the holder moves the view while the
  // camera's own local position stays free.
  engine::GameObject& camera = world.CreateObject("Main Camera", &holder.transform());
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>().backgroundColor = Color::Bytes(214, 222, 232);
  auto& pixelPerfect = camera.AddComponent<engine::PixelPerfectCamera>();
  pixelPerfect.assetsPPU = kDefaultPixelSize;
  pixelPerfect.referenceHeight = kReferenceHeight;
}

// Builds the canvas first, then its controls as children, and stores a pointer to each in the
// Joysticks component, which has no other link to them in this function.
void BuildTouchOverlay(engine::World& world) {
  engine::GameObject& canvas = world.CreateObject("Touch Overlay");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
  engine::Transform& at = canvas.transform();
  auto& overlay = canvas.AddComponent<vendle::Joysticks>();

  auto& left =
      UiBox(world, "Left Stick", at, {0, 0}, {40, 40}, {240, 240}).AddComponent<engine::Joystick>();
  left.kind = engine::JoystickKind::kFloating;
  auto& right = UiBox(world, "Right Stick", at, {1, 0}, {-40, 40}, {240, 240})
                    .AddComponent<engine::Joystick>();
  right.kind = engine::JoystickKind::kFloating;
  overlay.leftJoystick = &left;
  overlay.rightJoystick = &right;

  // With the right stick 240 wide and set in by 40, it reaches 280 from the edge; -300 leaves a
  // gap of 20 between stick and button.
  overlay.useButton = &HoldButton(world, "Use Button", "USE", at, {1, 0}, {-300, 60});
  // Hidden only after its pointer is stored, so the overlay can show it again without having to
  // search for an inactive object.
  overlay.useButton->gameObject().SetActive(false);  // shown while a hand holds something
  overlay.camButton = &HoldButton(world, "Cam Button", "CAM", at, {1, 1}, {-40, -40});
  overlay.time = &TimeText(world, "Time", at, {0, -20}, "00:00:000", 36);
  // The time above starts at -20 and is 44 tall, so -64 puts this line directly below it. The text
  // stays empty until there is a best time to show.
  overlay.best = &TimeText(world, "Best", at, {0, -64}, "", 22);
}

}  // namespace content
