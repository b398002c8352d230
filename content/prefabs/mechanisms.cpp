#include "content/prefabs/mechanisms.h"

#include <cmath>
#include <vector>

#include "content/parts/scene_parts.h"
#include "content/prefabs/environment.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/mechanisms/fan.h"
#include "game/mechanisms/hinje_joint_spawner.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_lamp.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/level_mover.h"
#include "game/mechanisms/level_spinner.h"
#include "game/mechanisms/logic.h"
#include "game/mechanisms/mover.h"
#include "game/mechanisms/ship_steering.h"
#include "game/mechanisms/signal_lamp.h"
#include "game/mechanisms/sin_switcher.h"
#include "game/mechanisms/switch_sound.h"
#include "game/weapons/actioner.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr Color kHousing = Color::Bytes(72, 76, 88);
constexpr Color kCap = Color::Bytes(222, 92, 52);
constexpr Color kMarkOff = Color::Bytes(190, 40, 40);
constexpr Color kMarkOn = Color::Bytes(70, 210, 90);
constexpr Color kDarkWood = Color::Bytes(96, 62, 36);
constexpr Color kKnob = Color::Bytes(200, 50, 50);
constexpr Color kLampOff = Color::Bytes(70, 60, 30);
constexpr Color kLampOn = Color::Bytes(255, 214, 60);
constexpr Color kDoor = Color::Bytes(92, 120, 160);
constexpr Color kTrack = Color::Bytes(48, 52, 62, 140);
constexpr Color kPlatform = Color::Bytes(120, 150, 110);
constexpr Color kWheel = Color::Bytes(170, 130, 80);
constexpr Color kSteel = Color::Bytes(140, 146, 156);
constexpr Color kCloud = Color::Bytes(250, 250, 255, 220);
constexpr Color kHull = Color::Bytes(120, 76, 44);
constexpr Color kSail = Color::Bytes(236, 230, 214);
constexpr Color kWire = Color::Bytes(40, 44, 52);

// The button cap's return spring: enough to lift the cap, far less than a figure's weight.
constexpr float kCapSpringForce = 6;
// Seconds between a step on the trap bridge's plate and the bridge dropping away.
constexpr float kTrapBridgeDelay = 1.5f;
constexpr Vec2 kBridgeDeck{8, 0.3f};
// Moved parts are heavy, so that a figure leaning on one barely nudges it off its path.
constexpr float kMachineDensity = 20;

// A round lamp at `at` that shows a signal in the colours `on` and `off`.
vendle::SignalLamp& Lamp(GameObject& root, Vec2 at, float diameter, Color on, Color off) {
  auto& lamp = root.AddComponent<vendle::SignalLamp>();
  lamp.lamp =
      &PartSprite(root, "Lamp", at, {diameter, diameter}, off, 3, engine::SpriteShape::kCircle);
  lamp.on = on;
  lamp.off = off;
  return lamp;
}

void Box(GameObject& object, Vec2 size, Color color, int order = 0) {
  object.AddComponent<engine::BoxCollider2D>().SetSize(size);
  AddSprite(object, size, color, order);
}

// A body that follows the path its mechanism gives it: weightless, upright, heavy, and
// standable for the figures' upright support.
engine::Rigidbody2D& MachineBody(GameObject& object) {
  object.layer = vendle::Layers::kDynamicGround;
  auto& body = object.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  return body;
}

// An area standing on the piece's origin by which the editor picks a piece that has no
// collider of its own; it is a trigger that beams, sight and figures pass through.
void PickArea(GameObject& root, Vec2 size) {
  GameObject& area = Part(root, "Pick Area", {0, size.y / 2});
  area.layer = vendle::Layers::kIgnoreRaycast;
  auto& box = area.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(true);
}

void MachineBox(GameObject& object, Vec2 size, Color color) {
  MachineBody(object);
  Box(object, size, color, 1);
  object.GetComponent<engine::BoxCollider2D>()->SetDensity(kMachineDensity);
}

// The server moves it; every client follows its replicated body. A machine part keeps its
// dynamic body on the clients too, so that their figures find footing on it.
void ServerMoved(GameObject& object, bool machinePart) {
  auto& sync = object.AddComponent<engine::NetworkRigidbody2D>();
  sync.syncInterval = 0.05f;
  sync.followDynamic = machinePart;
}

}  // namespace

// ---- switches ----------------------------------------------------------------------------

void Wire(GameObject& parent, Vec2 from, Vec2 to) {
  Vec2 middle = (from + to) * 0.5f;
  Vec2 span = to - from;
  GameObject& wire = Part(parent, "Wire", middle);
  wire.transform().SetLocalRotation(std::atan2(span.y, span.x) * engine::kRad2Deg);
  AddSprite(wire, {span.Length(), 0.05f}, kWire, -1);
}

// A housing on the ground holding a cap on a soft spring; a figure standing on the cap pushes
// it down past the press height. The marker beside it shows the state.
vendle::LevelButton& BuildButton(GameObject& parent, Vec2 at) {
  GameObject& root = Part(parent, "Button", at);
  GameObject& housing = Part(root, "Housing", {0, 0.06f});
  housing.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
  Box(housing, {1.7f, 0.12f}, kHousing);

  // Lips at both ends keep the cap over the housing when a figure pushes it sideways; a
  // figure's foot passes through them onto the cap. They stand clear of the cap's ends with
  // both shapes' contact skins, or a cap pushed down at one end wedges between them.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& lip = Part(housing, "Lip", {side * 0.85f, 0.16f});
    lip.layer = vendle::Layers::kGuide;
    lip.AddComponent<engine::BoxCollider2D>().SetSize({0.04f, 0.22f});
    AddSprite(lip, {0.04f, 0.22f}, kHousing);
  }

  GameObject& cap = Part(root, "Cap", {0, 0.34f});
  auto& capBody = cap.AddComponent<engine::Rigidbody2D>();
  capBody.SetFreezeRotation(true);
  Box(cap, {1.6f, 0.14f}, kCap, 1);
  auto& spring = cap.AddComponent<engine::RelativeJoint2D>();
  spring.enableCollision = true;  // the cap comes to rest on the housing
  spring.SetConnectedBody(housing.GetComponent<engine::Rigidbody2D>());
  spring.SetMaxForce(kCapSpringForce);

  GameObject& post = Part(root, "Marker Post", {-1.05f, 0.2f});
  AddSprite(post, {0.08f, 0.4f}, kHousing);
  auto& button = root.AddComponent<vendle::LevelButton>();
  root.AddComponent<vendle::SwitchSound>().sound = vendle::Sound::kButtonClick;
  button.marker = &PartSprite(root, "Marker", {-1.05f, 0.45f}, {0.26f, 0.26f}, kMarkOff, 3,
                              engine::SpriteShape::kCircle);
  button.pressed = kMarkOn;
  button.unpressed = kMarkOff;
  button.button = &cap.transform();
  // Pressed once the cap is most of the way down to the housing (it rests there at 0.19).
  button.height = &Part(root, "Press Height", {0, 0.26f}).transform();
  return button;
}

// A handle hinged a little above the ground that leans to the right (off) until a figure
// pushes it over to the left (on), where it lies low enough for the figure to walk over it.
vendle::LevelLever& BuildLever(GameObject& parent, Vec2 at) {
  GameObject& root = Part(parent, "Lever", at);
  PartSprite(root, "Base", {0, 0.15f}, {0.7f, 0.3f}, kHousing);
  GameObject& handle = Part(root, "Handle", {0, 0.3f});
  auto& body = handle.AddComponent<engine::Rigidbody2D>();
  body.SetAngularDrag(2);
  auto& stick = handle.AddComponent<engine::BoxCollider2D>();
  stick.SetSize({0.14f, 1.2f});
  stick.SetOffset({0, 0.6f});
  stick.SetDensity(0.5f);
  GameObject& shaft = Part(handle, "Shaft", {0, 0.6f});
  AddSprite(shaft, {0.14f, 1.2f}, kDarkWood, 1);
  // The knob sits right of the shaft, so the handle falls to the right when left alone.
  GameObject& knob = Part(handle, "Knob", {0.06f, 1.2f});
  knob.AddComponent<engine::CircleCollider2D>().SetRadius(0.15f);
  AddSprite(knob, {0.3f, 0.3f}, kKnob, 2, engine::SpriteShape::kCircle);

  // Every peer shows the handle where the server's figures pushed it.
  ServerMoved(handle, false);

  auto& lever = root.AddComponent<vendle::LevelLever>();
  root.AddComponent<vendle::SwitchSound>().sound = vendle::Sound::kLeverClick;
  lever.lever = &body;
  lever.minAngle = -35;
  lever.maxAngle = 75;
  lever.activeAngle = 0;
  Lamp(root, {0, 0.15f}, 0.18f, kMarkOn, kMarkOff).source = &lever;
  return lever;
}

// A post with a lamp that is lit while the clock is on.
vendle::SinSwitcher& BuildSineClock(GameObject& parent, Vec2 at) {
  GameObject& root = Part(parent, "Sine Clock", at);
  PartSprite(root, "Post", {0, 0.7f}, {0.16f, 1.4f}, kHousing);
  auto& clock = root.AddComponent<vendle::SinSwitcher>();
  clock.speed = 1;
  clock.PI_offset = 0;
  clock.minValue = 0;
  Lamp(root, {0, 1.5f}, 0.5f, kLampOn, kLampOff).source = &clock;
  return clock;
}

// A gate box with a lamp showing its result, fed by `sources`.
vendle::Logic& BuildGate(GameObject& parent, Vec2 at, vendle::LogicType type,
                         std::vector<engine::Ref<vendle::LogicOutput>> sources) {
  GameObject& root = Part(parent, "Gate", at);
  PartSprite(root, "Box", {0, 0.35f}, {0.6f, 0.7f}, kHousing);
  auto& gate = root.AddComponent<vendle::Logic>();
  gate.logicType = type;
  gate.logicOutputs = std::move(sources);
  Lamp(root, {0, 0.45f}, 0.3f, kMarkOn, kMarkOff).gate = &gate;
  return gate;
}

// Switches `target` on with the first list and off with the second.
void WireSwitch(engine::EventList& on, engine::EventList& off, vendle::LevelSwitchable& target) {
  on.Add(target, &vendle::LevelSwitchable::Enable);
  off.Add(target, &vendle::LevelSwitchable::Disable);
}

void SetLinkEnds(GameObject& root, vendle::LinkEnds::Output output, uint32_t inputs,
                 bool gateInputs) {
  auto& ends = root.AddComponent<vendle::LinkEnds>();
  ends.output = output;
  ends.inputs = inputs;
  ends.gateInputs = gateInputs;
}

void RegisterNetworked(engine::Resources& resources, const char* path,
                       void (*build)(GameObject& root)) {
  resources.Register(path, [build](GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    build(root);
  }, engine::Replication::kNetworked);
}

namespace {

// ---- machinery ---------------------------------------------------------------------------

// A part that glides between a closed and an open mark, both relative to `at`.
vendle::LevelDoor& BuildSlider(GameObject& parent, const char* name, Vec2 at, Vec2 closed,
                               Vec2 open, Vec2 size, Color color) {
  GameObject& root = Part(parent, name, at);
  GameObject& panel = Part(root, "Panel", closed);
  MachineBox(panel, size, color);
  auto& door = panel.AddComponent<vendle::LevelDoor>();
  panel.AddComponent<vendle::SwitchSound>().sound = vendle::Sound::kDoorSlide;
  door.start = &Part(root, "Closed", closed).transform();
  door.end = &Part(root, "Open", open).transform();
  return door;
}

// A panel closing a doorway; it slides up into its track when switched on, and comes down
// only once nobody stands under it.
vendle::LevelDoor& BuildDoor(GameObject& parent, Vec2 at) {
  vendle::LevelDoor& door =
      BuildSlider(parent, "Door", at, {0, 1.3f}, {0, 3.9f}, {0.4f, 2.5f}, kDoor);
  door.waitsForFigures = true;
  PartSprite(door.transform().parent()->gameObject(), "Track", {0, 2.6f}, {0.5f, 5.2f}, kTrack, -1);
  return door;
}

// A platform that travels between two posts while its clock is on.
vendle::LevelDoor& BuildClockPlatform(GameObject& parent, Vec2 at) {
  vendle::SinSwitcher& clock = BuildSineClock(parent, at);
  vendle::Logic& gate = BuildGate(parent, at + Vec2{1, 0}, vendle::LogicType::OR, {&clock});
  Wire(parent, at + Vec2{0, 0.2f}, at + Vec2{1, 0.2f});
  // High enough to walk under.
  constexpr Vec2 kFrom{3, 2.3f};
  constexpr Vec2 kTo{8, 2.3f};
  vendle::LevelDoor& platform =
      BuildSlider(parent, "Platform", at, kFrom, kTo, {2.4f, 0.3f}, kPlatform);
  GameObject& marks = platform.transform().parent()->gameObject();
  PartSprite(marks, "From Post", {kFrom.x, kFrom.y / 2}, {0.1f, kFrom.y}, kHousing, -1);
  PartSprite(marks, "To Post", {kTo.x, kTo.y / 2}, {0.1f, kTo.y}, kHousing, -1);
  WireSwitch(gate.OnTrue, gate.OnFalse, platform);
  return platform;
}

void BuildSwingingPlatform(GameObject& root) {
  MachineBox(root, {3, 0.3f}, kPlatform);
  auto& mover = root.AddComponent<vendle::LevelMover>();
  mover.direction = {3, 0, 0};
  mover.speed = 0.7f;
  ServerMoved(root, true);
}

void BuildFreeWheel(GameObject& root) {
  root.layer = vendle::Layers::kDynamicGround;
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetAngularDrag(0.3f);
  root.AddComponent<engine::CircleCollider2D>().SetRadius(1.1f);
  AddSprite(root, {2.2f, 2.2f}, kWheel, 0, engine::SpriteShape::kCircle);
  PartSprite(root, "Spoke", {0, 0}, {2.0f, 0.16f}, kDarkWood, 1);
  GameObject& across = Part(root, "Spoke Across", {0, 0});
  across.transform().SetLocalRotation(90);
  AddSprite(across, {2.0f, 0.16f}, kDarkWood, 1);
  PartSprite(root, "Hub", {0, 0}, {0.4f, 0.4f}, kSteel, 2, engine::SpriteShape::kCircle);
  root.AddComponent<vendle::LevelSpinner>();
  root.AddComponent<vendle::LevelWheel>();
  ServerMoved(root, false);
}

// Two crossed bars turning about their middle.
void BuildSpinner(GameObject& root) {
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  Box(Part(root, "Bar", {0, 0}), {3.2f, 0.25f}, kSteel, 1);
  GameObject& across = Part(root, "Bar Across", {0, 0});
  across.transform().SetLocalRotation(90);
  Box(across, {3.2f, 0.25f}, kSteel, 1);
  PartSprite(root, "Hub", {0, 0}, {0.4f, 0.4f}, kHousing, 2, engine::SpriteShape::kCircle);
  root.AddComponent<vendle::Spinner>().speed = 60;
}

void BuildDriftingCloud(GameObject& root) {
  AddSprite(root, {2.6f, 1.0f}, kCloud, -5, engine::SpriteShape::kCircle);
  PartSprite(root, "Puff Left", {-0.9f, 0.2f}, {1.4f, 1.0f}, kCloud, -5,
             engine::SpriteShape::kCircle);
  PartSprite(root, "Puff Right", {0.8f, 0.35f}, {1.6f, 1.2f}, kCloud, -5,
             engine::SpriteShape::kCircle);
  root.AddComponent<vendle::Mover>().direction = {0.3f, 0, 0};
}

// A deck with a mast and a steering wheel on a post; turning the wheel clockwise sails the
// ship to the right.
void BuildShip(GameObject& root) {
  GameObject& deck = Part(root, "Deck", {0, 0});
  MachineBox(deck, {7, 0.4f}, kHull);
  auto& hull = PartSprite(deck, "Hull", {0, -0.5f}, {}, kHull, 0, engine::SpriteShape::kPolygon);
  hull.points = {{-3.5f, 0.3f}, {3.5f, 0.3f}, {2.8f, -0.3f}, {-2.8f, -0.3f}};
  PartSprite(deck, "Mast", {-1, 2.2f}, {0.18f, 4.0f}, kDarkWood, -2);
  auto& sail = PartSprite(deck, "Sail", {-1, 2.6f}, {}, kSail, -3, engine::SpriteShape::kPolygon);
  sail.points = {{0.1f, 1.6f}, {0.1f, -1.2f}, {2.0f, -1.2f}};
  PartSprite(deck, "Wheel Post", {2, 0.75f}, {0.14f, 1.1f}, kDarkWood, -1);
  ServerMoved(deck, true);

  GameObject& wheel = Part(root, "Wheel", {2, 1.4f});
  auto& wheelBody = wheel.AddComponent<engine::Rigidbody2D>();
  wheelBody.SetAngularDrag(1);
  wheelBody.SetGravityScale(0);  // balanced on its axle: no load on the deck
  wheel.AddComponent<engine::CircleCollider2D>().SetRadius(0.55f);
  AddSprite(wheel, {1.1f, 1.1f}, kWheel, 1, engine::SpriteShape::kCircle);
  for (float angle : {0.0f, 60.0f, 120.0f}) {
    GameObject& spoke = Part(wheel, "Spoke", {0, 0});
    spoke.transform().SetLocalRotation(angle);
    AddSprite(spoke, {1.4f, 0.1f}, kDarkWood, 2);
  }
  auto& steering = wheel.AddComponent<vendle::HinjeJointSpawner>();
  steering.target = deck.GetComponent<engine::Rigidbody2D>();
  steering.motorSpeed = 0;
  steering.maxMotorTorque = 3;  // a little friction: the wheel stays where it was turned
  ServerMoved(wheel, false);

  auto& ship = root.AddComponent<vendle::ShipSteering>();
  ship.move = {&deck.transform()};
  ship.hinje = &steering;
  ship.speed = 1.0f / 60;  // a full turn of the wheel sails the ship 6 m
}

// A post with a round lamp that its link lights.
void BuildLamp(GameObject& root) {
  PartSprite(root, "Post", {0, 0.5f}, {0.14f, 1.0f}, kHousing);
  auto& lamp = root.AddComponent<vendle::LevelLamp>();
  lamp.on = kLampOn;
  lamp.off = kLampOff;
  lamp.lamp = &PartSprite(root, "Lamp", {0, 1.15f}, {0.5f, 0.5f}, kLampOff, 3,
                          engine::SpriteShape::kCircle);
  lamp.lamp->gameObject().tag = "IgnoreColor";  // its light tells on from off
  PickArea(root, {0.5f, 1.4f});
  SetLinkEnds(root, vendle::LinkEnds::Output::kNone, 1);
}

// A gate box fed by two links, its lamp showing its result over the gate's symbol: a round
// back for AND, a pointed one for OR. Two stubs on the left are its inputs.
void BuildLinkedGate(GameObject& root, vendle::LogicType type) {
  BuildGate(root, {}, type, {});
  auto& symbol =
      PartSprite(root, "Symbol", {0, 0.15f}, {}, kMarkOn, 2, engine::SpriteShape::kPolygon);
  symbol.gameObject().tag = "IgnoreColor";
  if (type == vendle::LogicType::AND) {
    symbol.points = {{-0.15f, 0.1f}, {0.02f, 0.1f}, {0.12f, 0.06f}, {0.15f, 0},
                     {0.12f, -0.06f}, {0.02f, -0.1f}, {-0.15f, -0.1f}};
  } else {
    symbol.points = {{-0.15f, 0.1f}, {0.04f, 0.08f}, {0.16f, 0}, {0.04f, -0.08f},
                     {-0.15f, -0.1f}};
  }
  for (float y : {0.25f, 0.5f}) PartSprite(root, "Input", {-0.4f, y}, {0.2f, 0.05f}, kWire, -1);
  PickArea(root, {0.6f, 0.7f});
  SetLinkEnds(root, vendle::LinkEnds::Output::kGate, 2, true);
}

// ---- templates ---------------------------------------------------------------------------

}  // namespace

void RegisterMechanisms(engine::Resources& resources) {
  using Output = vendle::LinkEnds::Output;
  RegisterNetworked(resources, kButtonPrefab, [](GameObject& root) {
    BuildButton(root, {});
    SetLinkEnds(root, Output::kSignal, 0);
  });
  RegisterNetworked(resources, kLeverPrefab, [](GameObject& root) {
    BuildLever(root, {});
    SetLinkEnds(root, Output::kSignal, 0);
  });
  RegisterNetworked(resources, kSineClockPrefab, [](GameObject& root) {
    BuildSineClock(root, {});
    PickArea(root, {0.5f, 1.8f});
    SetLinkEnds(root, Output::kSignal, 0);
  });
  RegisterNetworked(resources, kDoorPrefab, [](GameObject& root) {
    BuildDoor(root, {});
    SetLinkEnds(root, Output::kNone, 1);
  });
  RegisterNetworked(resources, kLampPrefab, BuildLamp);
  RegisterNetworked(resources, kAndGatePrefab,
                    [](GameObject& root) { BuildLinkedGate(root, vendle::LogicType::AND); });
  RegisterNetworked(resources, kOrGatePrefab,
                    [](GameObject& root) { BuildLinkedGate(root, vendle::LogicType::OR); });
  RegisterNetworked(resources, kSwingingPlatformPrefab, BuildSwingingPlatform);
  RegisterNetworked(resources, kFreeWheelPrefab, BuildFreeWheel);
  resources.Register(kSpinnerPrefab, BuildSpinner);
  resources.Register(kDriftingCloudPrefab, BuildDriftingCloud);
  RegisterNetworked(resources, kShipPrefab, BuildShip);

  // A button whose door stands open while the button is held down.
  RegisterNetworked(resources, kButtonDoorPrefab, [](GameObject& root) {
    vendle::LevelButton& button = BuildButton(root, {0, 0});
    // Close enough that a figure standing at the closed door still stands on the cap, and
    // clear of the button's lip by both contact skins, or the door rests pressed against it.
    vendle::LevelDoor& door = BuildDoor(root, {1.1f, 0});
    WireSwitch(button.OnPressed, button.OnUnpressed, door);
  });
  // A door that opens while both levers are pushed over to the left.
  RegisterNetworked(resources, kTwoLeverGatePrefab, [](GameObject& root) {
    vendle::LevelDoor& door = BuildDoor(root, {0, 0});
    // Far enough apart that a lever pushed over lies clear of the next one.
    vendle::LevelLever& first = BuildLever(root, {2.6f, 0});
    vendle::LevelLever& second = BuildLever(root, {4.4f, 0});
    vendle::Logic& gate = BuildGate(root, {1.2f, 0}, vendle::LogicType::AND, {&first, &second});
    Wire(root, {2.6f, 0.15f}, {1.2f, 0.15f});
    Wire(root, {4.4f, 0.15f}, {2.6f, 0.15f});
    Wire(root, {1.2f, 0.15f}, {0, 0.15f});
    WireSwitch(gate.OnTrue, gate.OnFalse, door);
  });
  RegisterNetworked(resources, kClockPlatformPrefab,
                    [](GameObject& root) { BuildClockPlatform(root, {}); });
  // A plank bridge with a pressure plate in its middle: the whole bridge, plate and all, is
  // gone from every peer a moment after somebody steps on the plate.
  RegisterNetworked(resources, kActionerBridgePrefab, [](GameObject& root) {
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
    Box(root, kBridgeDeck, kWheel);
    for (float x = -kBridgeDeck.x / 2 + 0.5f; x < kBridgeDeck.x / 2; x += 1) {
      PartSprite(root, "Plank Seam", {x, 0}, {0.05f, kBridgeDeck.y}, kDarkWood, 1);
    }
    vendle::LevelButton& plate = BuildButton(root, {0, kBridgeDeck.y / 2});
    auto& actioner = root.AddComponent<vendle::Actioner>();
    actioner.delay = kTrapBridgeDelay;
    plate.OnPressed.Add(actioner, &vendle::Actioner::Destroy);
  });
  // A fan that blows while its lever is pushed over to the left.
  RegisterNetworked(resources, kFanSwitchPrefab, [](GameObject& root) {
    vendle::LevelLever& lever = BuildLever(root, {0, 0});
    vendle::Logic& gate = BuildGate(root, {1.3f, 0}, vendle::LogicType::OR, {&lever});
    vendle::Fan& fan = BuildFan(Part(root, "Fan", {3.6f, 0}), false);
    Wire(root, {0, 0.15f}, {1.3f, 0.15f});
    Wire(root, {1.3f, 0.15f}, {2.6f, 0.15f});
    WireSwitch(gate.OnTrue, gate.OnFalse, fan);
  });
}

}  // namespace content
