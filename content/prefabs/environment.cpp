#include "content/prefabs/environment.h"

#include "content/parts/scene_parts.h"
#include "content/prefabs/mechanisms.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/rotor_motor.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/mechanisms/fan.h"
#include "game/mechanisms/gravity.h"
#include "game/mechanisms/gravity_zone.h"
#include "game/mechanisms/water.h"
#include "game/mechanisms/waves.h"
#include "game/mechanisms/switch_sound.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kHousing = Color::Bytes(72, 76, 88);
constexpr Color kBlade = Color::Bytes(190, 196, 206);
constexpr Color kAir = Color::Bytes(200, 230, 255, 40);
constexpr Color kGust = Color::Bytes(235, 245, 255, 200);
constexpr Color kWater = Color::Bytes(40, 110, 200, 120);
constexpr Color kWaterTop = Color::Bytes(150, 200, 250, 170);
constexpr Color kBasin = Color::Bytes(96, 104, 118);
constexpr Color kCrate = Color::Bytes(176, 124, 66);
constexpr Color kZone = Color::Bytes(170, 110, 240, 55);
constexpr Color kZoneEdge = Color::Bytes(190, 140, 255, 150);

// The air column a fan blows through, above its housing.
constexpr Vec2 kAirSize{1.8f, 6};
// Per collider in the stream: lifts a figure (its parts weigh about 2.6 N each) and a light
// crate; a crate of 1 kg (9.8 N) stays down.
constexpr float kFanForce = 4;
// Above a figure part's weight (about 2.6 N): a figure floats up; a crate (9.8 N) sinks slowly.
constexpr float kWaterForce = 4;
constexpr Vec2 kPoolSize{6, 3};
constexpr Vec2 kZoneSize{6, 5};

engine::BoxCollider2D& Trigger(GameObject& object, Vec2 size, Vec2 offset) {
  auto& area = object.AddComponent<engine::BoxCollider2D>();
  area.SetSize(size);
  area.SetOffset(offset);
  area.SetIsTrigger(true);
  return area;
}

void StaticRoot(GameObject& root) {
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
}

// Still water in a stone basin; the basin's walls and floor hold what sinks.
void BuildWaterPool(GameObject& root) {
  StaticRoot(root);
  Vec2 half = kPoolSize * 0.5f;
  Trigger(root, kPoolSize, {0, half.y});
  root.AddComponent<vendle::Water>().force = kWaterForce;
  PartSprite(root, "Water", {0, half.y}, kPoolSize, kWater, 3);
  PartSprite(root, "Surface", {0, kPoolSize.y - 0.05f}, {kPoolSize.x, 0.1f}, kWaterTop, 3);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = Part(root, "Wall", {side * (half.x + 0.2f), half.y - 0.2f});
    wall.AddComponent<engine::BoxCollider2D>().SetSize({0.4f, kPoolSize.y + 0.4f});
    AddSprite(wall, {0.4f, kPoolSize.y + 0.4f}, kBasin);
  }
  GameObject& floor = Part(root, "Floor", {0, -0.2f});
  floor.AddComponent<engine::BoxCollider2D>().SetSize({kPoolSize.x + 0.8f, 0.4f});
  AddSprite(floor, {kPoolSize.x + 0.8f, 0.4f}, kBasin);
}

// A crate riding the waves: the server bobs it, everybody else follows its body. Figures
// can stand on it.
void BuildFloatingCrate(GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  root.layer = vendle::Layers::kDynamicGround;
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  body.SetDrag(2);  // a push sideways dies out
  auto& box = root.AddComponent<engine::BoxCollider2D>();
  box.SetSize({1.4f, 1.4f});
  box.SetDensity(20);
  AddSprite(root, {1.4f, 1.4f}, kCrate, 1);
  PartSprite(root, "Slat", {0, 0}, {1.4f, 0.16f}, Color(0, 0, 0, 0.25f), 2);
  auto& waves = root.AddComponent<vendle::Waves>();
  waves.x = 1.6f;
  waves.y = 0.35f;
  waves.z = 0;
  auto& sync = root.AddComponent<engine::NetworkRigidbody2D>();
  sync.syncInterval = 0.05f;
  sync.followDynamic = true;
}

// A tinted box of space where gravity is off while a figure is inside.
void BuildZeroGravityZone(GameObject& root) {
  StaticRoot(root);
  Trigger(root, kZoneSize, {0, kZoneSize.y / 2});
  auto& gravity = root.AddComponent<vendle::Gravity>();
  gravity.SetEnabled(false);
  root.AddComponent<vendle::GravityZone>().gravity = &gravity;
  PartSprite(root, "Field", {0, kZoneSize.y / 2}, kZoneSize, kZone, -2);
  PartSprite(root, "Top", {0, kZoneSize.y - 0.04f}, {kZoneSize.x, 0.08f}, kZoneEdge, -1);
  PartSprite(root, "Bottom", {0, 0.04f}, {kZoneSize.x, 0.08f}, kZoneEdge, -1);
  for (float side : {-1.0f, 1.0f}) {
    PartSprite(root, "Side", {side * (kZoneSize.x / 2 - 0.04f), kZoneSize.y / 2},
               {0.08f, kZoneSize.y}, kZoneEdge, -1);
  }
}

}  // namespace

vendle::Fan& BuildFan(GameObject& fan, bool on) {
  StaticRoot(fan);
  GameObject& housing = Part(fan, "Housing", {0, 0.2f});
  housing.AddComponent<engine::BoxCollider2D>().SetSize({2, 0.4f});
  AddSprite(housing, {2, 0.4f}, kHousing, 1);
  // The column it blows through, drawn faintly so that a player sees where it reaches.
  GameObject& air = Part(fan, "Air", {0, 0.4f + kAirSize.y / 2});
  Trigger(air, kAirSize, {0, 0});
  AddSprite(air, kAirSize, kAir, -3);

  GameObject& hub = Part(fan, "Rotor", {0, 0.5f});
  auto& rotor = hub.AddComponent<engine::RotorMotor>();
  for (int i = 0; i < 3; ++i) AddSprite(Part(hub, "Blade", {0, 0}), {1.7f, 0.08f}, kBlade, 2);
  PartSprite(fan, "Hub", {0, 0.5f}, {0.22f, 0.22f}, kHousing, 3, engine::SpriteShape::kCircle);

  GameObject& stream = Part(fan, "Air Stream", {0, 0.5f});
  auto& gusts = stream.AddComponent<engine::ParticleSystem>();
  gusts.spread = 10;
  gusts.emitWidth = kAirSize.x;
  gusts.rateOverTime = 30;
  gusts.startLifetime = kAirSize.y / (kFanForce + 1) * 1.4f;
  gusts.startSize = 0.08f;
  gusts.startColor = kGust;
  gusts.endColor = Color::Bytes(235, 245, 255, 0);

  auto& blower = fan.AddComponent<vendle::Fan>();
  auto& hum = fan.AddComponent<vendle::SwitchSound>();
  hum.sound = vendle::Sound::kFanHum;
  hum.whileOn = true;
  blower.force = kFanForce;
  blower.ps = &gusts;
  blower.hj = &rotor;
  blower.active = on;
  return blower;
}

void RegisterEnvironment(engine::Resources& resources) {
  resources.Register(kFanPrefab, [](GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    BuildFan(root, true);
    SetLinkEnds(root, vendle::LinkEnds::Output::kNone, 1);
  }, engine::Replication::kNetworked);
  resources.Register(kWaterPoolPrefab, BuildWaterPool);
  resources.Register(kFloatingCratePrefab, BuildFloatingCrate, engine::Replication::kNetworked);
  resources.Register(kZeroGravityZonePrefab, BuildZeroGravityZone);
}

}  // namespace content
