#include "content/prefabs/hazards.h"

#include "content/parts/scene_parts.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/weapons.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/hazards/flame.h"
#include "game/hazards/flame_nozzle.h"
#include "game/hazards/flame_spawner.h"
#include "game/hazards/level_auto_turret.h"
#include "game/hazards/level_landmine.h"
#include "game/hazards/level_laser.h"
#include "game/hazards/level_spike.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/sin_switcher.h"
#include "game/weapons/dynamite.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kBase = Color::Bytes(70, 74, 84);
constexpr Color kTurretBody = Color::Bytes(112, 120, 96);
constexpr Color kGunBarrel = Color::Bytes(36, 38, 42);
constexpr Color kEye = Color::Bytes(230, 40, 30);

constexpr Color kEmitter = Color::Bytes(60, 64, 76);
constexpr Color kLens = Color::Bytes(255, 60, 60);
constexpr Color kBeam = Color::Bytes(255, 40, 40, 220);

constexpr Color kSpikeSteel = Color::Bytes(176, 182, 194);
constexpr Color kSpikePlate = Color::Bytes(84, 88, 98);
constexpr Color kMineCase = Color::Bytes(78, 90, 60);
constexpr Color kMineCap = Color::Bytes(40, 44, 36);
constexpr Color kMineLight = Color::Bytes(255, 70, 40);

constexpr Color kFlameOuter = Color::Bytes(255, 120, 30, 210);
constexpr Color kFlameInner = Color::Bytes(255, 230, 110, 230);
constexpr Color kNozzle = Color::Bytes(96, 72, 60);

// What sight rays and beams stop at: the level, bodies and living figures, not trigger areas, bullets,
// guides or loose and dead parts.
constexpr uint32_t kSight =
    ~(vendle::Layers::Mask(vendle::Layers::kIgnoreRaycast) |
      vendle::Layers::Mask(vendle::Layers::kProjectile) |
      vendle::Layers::Mask(vendle::Layers::kGuide) |
      vendle::Layers::Mask(vendle::Layers::kBrokenJoint) |
      vendle::Layers::Mask(vendle::Layers::kDeadStickman));

engine::Rigidbody2D& StaticBody(GameObject& object) {
  auto& body = object.AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Static);
  return body;
}

// ---- turret ------------------------------------------------------------------------------

constexpr Vec2 kBaseSize{1.2f, 0.5f};
constexpr float kPivotHeight = 0.8f;
constexpr float kBarrelLength = 0.9f;

// A squat base with a round head on top that turns a long barrel; it watches from the head's
// middle, and bullets leave just past the barrel's end.
vendle::LevelAutoTurret& BuildTurret(GameObject& root) {
  StaticBody(root);
  auto& base = root.AddComponent<engine::BoxCollider2D>();
  base.SetSize(kBaseSize);
  base.SetOffset({0, kBaseSize.y / 2});
  PartSprite(root, "Base", {0, kBaseSize.y / 2}, kBaseSize, kBase, 1);
  PartSprite(root, "Neck", {0, 0.6f}, {0.3f, 0.3f}, kBase, 1);

  GameObject& head = Part(root, "Head", {0, kPivotHeight});
  PartSprite(head, "Barrel", {kBarrelLength / 2, 0}, {kBarrelLength, 0.16f}, kGunBarrel, 2);
  PartSprite(head, "Dome", {0, 0}, {0.6f, 0.6f}, kTurretBody, 3, engine::SpriteShape::kCircle);
  PartSprite(head, "Eye", {0.12f, 0.08f}, {0.14f, 0.14f}, kEye, 4, engine::SpriteShape::kCircle);
  GameObject& muzzle = Part(head, "Muzzle", {kBarrelLength + 0.15f, 0});
  auto& flash = muzzle.AddComponent<engine::ParticleSystem>();
  flash.loop = false;
  flash.playOnAwake = false;
  flash.rateOverTime = 0;
  flash.startSpeed = 2.5f;
  flash.startSize = 0.25f;
  flash.startLifetime = 0.12f;
  flash.startColor = Color::Bytes(255, 240, 180);
  flash.endColor = Color::Bytes(255, 120, 30, 0);
  flash.sortingOrder = 8;

  auto& turret = root.AddComponent<vendle::LevelAutoTurret>();
  turret.bulletPrefab = root.world().resources().Load(kTurretBulletPrefab);
  turret.force = 2.0f;  // a 0.05 kg slug at 40 units a second: fast enough to break a joint
  turret.fireRate = 1;
  turret.shake = 0.03f;
  turret.layerMask = kSight;
  turret.foundation = &root.transform();
  turret.tracePoint = &head.transform();
  turret.bulletSpawnpoint = &muzzle.transform();
  turret.fire = &flash;
  turret.head = &head.transform();
  turret.active = true;
  turret.angle = 90;  // looking up until it first aims
  return turret;
}

// ---- laser -------------------------------------------------------------------------------

constexpr Vec2 kEmitterSize{0.6f, 0.4f};

// A low emitter box with a red lens on top that shoots its beam straight up (along its own
// up axis, so a turned emitter shoots sideways).
vendle::LevelLaser& BuildLaser(GameObject& root) {
  StaticBody(root);
  auto& housing = root.AddComponent<engine::BoxCollider2D>();
  housing.SetSize(kEmitterSize);
  housing.SetOffset({0, kEmitterSize.y / 2});
  PartSprite(root, "Housing", {0, kEmitterSize.y / 2}, kEmitterSize, kEmitter, 1);
  PartSprite(root, "Lens", {0, kEmitterSize.y}, {0.24f, 0.16f}, kLens, 2,
             engine::SpriteShape::kCapsule);
  GameObject& beam = Part(root, "Beam", {0, kEmitterSize.y + 0.05f});
  auto& line = beam.AddComponent<engine::LineRenderer>();
  line.width = 0.07f;
  line.color = kBeam;
  line.sortingOrder = 6;

  auto& laser = root.AddComponent<vendle::LevelLaser>();
  laser.layerMask = kSight;
  laser.point = &beam.transform();
  laser.line = &line;
  laser.active = true;
  return laser;
}

// ---- spike and landmine ---------------------------------------------------------------------

constexpr Vec2 kSpikeSize{1.0f, 0.4f};

// A plate of three steel teeth on a kinematic body that leaps up when something runs into its
// sensing area (wider and taller than the teeth, so it senses first). Its first collider is
// the teeth; the lamp beside them shows whether it is armed.
void BuildSpike(GameObject& root) {
  root.layer = vendle::Layers::kIgnoreRaycast;  // its sensing area blocks no sight or beam
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto& teeth = root.AddComponent<engine::BoxCollider2D>();
  teeth.SetSize(kSpikeSize);
  teeth.SetOffset({0, kSpikeSize.y / 2});
  auto& sense = root.AddComponent<engine::BoxCollider2D>();
  sense.SetSize({1.6f, 1.2f});
  sense.SetOffset({0, 0.6f});
  sense.SetIsTrigger(true);
  sense.SetDensity(0);  // the teeth alone give the leap its weight
  PartSprite(root, "Plate", {0, 0.05f}, {kSpikeSize.x, 0.1f}, kSpikePlate, 1);
  for (float x : {-0.33f, 0.0f, 0.33f}) {
    PartSprite(root, "Tooth", {x, 0.1f}, {}, kSpikeSteel, 2, engine::SpriteShape::kPolygon)
        .points = {{-0.15f, 0}, {0.15f, 0}, {0, 0.3f}};
  }
  auto& spike = root.AddComponent<vendle::LevelSpike>();
  spike.body = &body;
  spike.force = 3;  // 0.4 kg of teeth leap about 3 units high
  spike.marker = &PartSprite(root, "Marker", {0.62f, 0.12f}, {0.14f, 0.14f}, kSpikeSteel, 3,
                             engine::SpriteShape::kCircle);
  spike.marker->gameObject().tag = "IgnoreColor";
  spike.active = true;
}

constexpr Vec2 kMineSize{0.9f, 0.22f};

// A flat, heavy disc with a pressure cap and a red lamp; its dynamite stays lit-less until a
// moving body lands on it or a blast reaches it.
void BuildLandmine(GameObject& root) {
  root.AddComponent<engine::Rigidbody2D>();
  auto& shell = root.AddComponent<engine::CapsuleCollider2D>();
  shell.SetDirection(engine::CapsuleDirection2D::Horizontal);
  shell.SetSize(kMineSize);
  shell.SetDensity(8);
  AddSprite(root, kMineSize, kMineCase, 1, engine::SpriteShape::kCapsule);
  PartSprite(root, "Cap", {0, 0.12f}, {0.36f, 0.08f}, kMineCap, 2);
  PartSprite(root, "Lamp", {0, 0.18f}, {0.08f, 0.08f}, kMineLight, 3, engine::SpriteShape::kCircle)
      .gameObject()
      .tag = "IgnoreColor";
  auto& dynamite = root.AddComponent<vendle::Dynamite>();
  dynamite.explosionPrefab = root.world().resources().Load(kExplosionPrefab);
  root.AddComponent<vendle::LevelLandmine>().dynamite = &dynamite;
}

// ---- flames ------------------------------------------------------------------------------

// A glowing ball of fire that rises a little and drifts to the right for one life unit.
void BuildFlame(GameObject& root) {
  root.layer = vendle::Layers::kIgnoreRaycast;
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetGravityScale(-0.2f);
  body.SetDrag(2);
  auto& area = root.AddComponent<engine::CircleCollider2D>();
  area.SetRadius(0.25f);
  area.SetIsTrigger(true);
  AddSprite(root, {0.5f, 0.5f}, kFlameOuter, 7, engine::SpriteShape::kCircle);
  PartSprite(root, "Core", {0, 0}, {0.26f, 0.26f}, kFlameInner, 8, engine::SpriteShape::kCircle);
  auto& flame = root.AddComponent<vendle::Flame>();
  flame.body = &body;
  flame.spreadForce = 1;
  flame.flyForce = 2;
  flame.lifeLength = 1;
}

void BuildFlameBurst(GameObject& root) {
  root.AddComponent<vendle::FlameSpawner>().flame = root.world().resources().Load(kFlamePrefab);
}

// A nozzle on a wall plate that breathes a two-second burst of flames to its right each time
// its clock turns on (once every 6.3 seconds); the clock's lamp shows when.
void BuildFlameJet(GameObject& root) {
  StaticBody(root);
  auto& plate = root.AddComponent<engine::BoxCollider2D>();
  plate.SetSize({0.3f, 1.2f});
  plate.SetOffset({0, 0.6f});
  PartSprite(root, "Plate", {0, 0.6f}, {0.3f, 1.2f}, kBase, 1);
  PartSprite(root, "Nozzle", {0.3f, 0.8f}, {0.36f, 0.22f}, kNozzle, 2);
  GameObject& mouth = Part(root, "Mouth", {0.55f, 0.8f});
  auto& nozzle = mouth.AddComponent<vendle::FlameNozzle>();
  nozzle.burst = root.world().resources().Load(kFlameBurstPrefab);
  vendle::SinSwitcher& clock = BuildSineClock(root, {-0.7f, 0});
  vendle::Logic& gate = BuildGate(root, {-0.7f, 1.9f}, vendle::LogicType::OR, {&clock});
  Wire(root, {-0.7f, 1.6f}, {-0.7f, 1.9f});
  gate.OnTrue.Add(nozzle, &vendle::FlameNozzle::Ignite);
  // A link takes the clock's place at the gate.
  SetLinkEnds(root, vendle::LinkEnds::Output::kNone, 1, true);
}

}  // namespace

void RegisterHazards(engine::Resources& resources) {
  using Output = vendle::LinkEnds::Output;
  RegisterNetworked(resources, kTurretPrefab, [](GameObject& root) {
    BuildTurret(root);
    SetLinkEnds(root, Output::kNone, 1);
  });

  // A turret that stands down while its button is held.
  RegisterNetworked(resources, kButtonTurretPrefab, [](GameObject& root) {
    vendle::LevelButton& button = BuildButton(root, {0, 0});
    vendle::LevelAutoTurret& turret = BuildTurret(Part(root, "Turret", {3, 0}));
    Wire(root, {0.85f, 0.05f}, {2.4f, 0.05f});
    WireSwitch(button.OnUnpressed, button.OnPressed, turret);
  });

  resources.Register(kFlamePrefab, BuildFlame);
  resources.Register(kFlameBurstPrefab, BuildFlameBurst);
  RegisterNetworked(resources, kFlameJetPrefab, BuildFlameJet);
  RegisterNetworked(resources, kSpikePrefab, [](GameObject& root) {
    BuildSpike(root);
    SetLinkEnds(root, Output::kNone, 1);
  });
  RegisterNetworked(resources, kLandminePrefab, BuildLandmine);
  RegisterNetworked(resources, kLaserPrefab, [](GameObject& root) {
    BuildLaser(root);
    SetLinkEnds(root, Output::kNone, 1);
  });
  // A laser that shines while its lever is pushed over to the left.
  RegisterNetworked(resources, kLeverLaserPrefab, [](GameObject& root) {
    vendle::LevelLever& lever = BuildLever(root, {0, 0});
    vendle::Logic& gate = BuildGate(root, {1.4f, 0}, vendle::LogicType::OR, {&lever});
    vendle::LevelLaser& laser = BuildLaser(Part(root, "Laser", {2.6f, 0}));
    laser.active = false;
    Wire(root, {0, 0.15f}, {1.4f, 0.15f});
    Wire(root, {1.4f, 0.15f}, {2.6f, 0.15f});
    WireSwitch(gate.OnTrue, gate.OnFalse, laser);
  });
}

}  // namespace content
