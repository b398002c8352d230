#include "content/prefabs/cannons.h"

#include "content/parts/scene_parts.h"
#include "content/prefabs/weapon_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/weapons/camera_follow_until_hit.h"
#include "game/weapons/cannon.h"
#include "game/weapons/cannonball.h"
#include "game/weapons/launch_velocity.h"
#include "game/weapons/net_identity_follow_camera.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kCarriageWood = Color::Bytes(128, 84, 46);
constexpr Color kDarkWood = Color::Bytes(84, 54, 30);

// The root sits at the middle of the carriage; the wheels reach 0.5 below it. The barrel
// rises at kElevation degrees over the front wheel, its fuse hole at the back.
constexpr float kCarriageMass = 40;
constexpr float kBarrelMass = 20;
constexpr float kElevation = 20;
constexpr Vec2 kBarrelSize{1.6f, 0.36f};
constexpr float kBallRadius = 0.2f;
constexpr float kBallMass = 3;
// Leaves the muzzle at about 22 units a second.
constexpr float kCannonForce = 66;

constexpr Burst kFuseFire{
    0, 1.4f, 0.09f, 0.35f, 1, Color::Bytes(255, 226, 110), Color::Bytes(255, 80, 20, 0)};
// A white flash that swells into grey smoke.
constexpr Burst kMuzzleBlast{
    40, 4, 0.9f, 1.4f, -0.6f, Color::Bytes(255, 246, 200), Color::Bytes(130, 130, 134, 0)};
constexpr Burst kBallDebris{
    18, 5, 0.16f, 0.9f, 9.81f, Color::Bytes(104, 86, 66), Color::Bytes(104, 86, 66, 0)};
constexpr float kDebrisLifetime = 1.5f;

// `facing` is 1 for a cannon that fires to the right, -1 for its mirror image.
void BuildCannon(GameObject& root, bool fallAfterUse, float facing) {
  engine::World& world = root.world();
  root.AddComponent<engine::NetworkIdentity>();
  root.AddComponent<engine::Rigidbody2D>();
  // The carriage with its wheels: the part a hand reaches for.
  Box(root, {1.6f, 0.9f}, kCarriageMass, {0, -0.05f});
  PartSprite(root, "Carriage", {0, 0}, {1.6f, 0.4f}, kCarriageWood, 3);
  Polygon(root, "Cheek",
          {{-0.8f * facing, 0.2f}, {0.5f * facing, 0.2f}, {0.2f * facing, 0.45f},
           {-0.6f * facing, 0.35f}},
          kDarkWood, 2);
  for (float x : {-0.5f, 0.5f}) {
    GameObject& wheel = Part(root, "Wheel", {x, -0.2f});
    AddSprite(wheel, {0.6f, 0.6f}, kDarkWood, 6, engine::SpriteShape::kCircle);
    PartSprite(wheel, "Hub", {0, 0}, {0.16f, 0.16f}, kIronRim, 7, engine::SpriteShape::kCircle);
  }

  // Turned half a turn for a mirrored cannon, so its own up side lies below: its y mirrors too.
  GameObject& barrel = Part(root, "Barrel", {0.1f * facing, 0.35f});
  barrel.transform().SetLocalRotation(facing > 0 ? kElevation : 180 - kElevation);
  Vec2 middle{kBarrelSize.x / 2 - 0.3f, 0};
  Box(barrel, kBarrelSize, kBarrelMass, middle);
  PartSprite(barrel, "Tube", middle, kBarrelSize, kIron, 4, engine::SpriteShape::kCapsule);
  PartSprite(barrel, "Muzzle Ring", {kBarrelSize.x - 0.4f, 0}, {0.12f, 0.44f}, kIronRim, 4);
  PartSprite(barrel, "Breech", {-0.3f, 0}, {0.3f, 0.44f}, kIronRim, 4,
             engine::SpriteShape::kCircle);

  auto& cannon = root.AddComponent<vendle::Cannon>();
  cannon.force = kCannonForce;
  cannon.fallAfterUse = fallAfterUse;
  cannon.cannonball = world.resources().Load(kCannonballPrefab);
  GameObject& muzzle = Part(barrel, "Muzzle", {kBarrelSize.x - 0.3f + kBallRadius + 0.05f, 0});
  cannon.cannonballPoint = &muzzle.transform();
  cannon.explode = &Particles(muzzle, kMuzzleBlast, false);
  auto& fuse = Particles(Part(barrel, "Fuse", {-0.2f, 0.22f * facing}), kFuseFire, false);
  fuse.loop = true;
  fuse.rateOverTime = 50;
  cannon.fire = &fuse;
  ServerBody(root, false);
}

void BuildCannonball(GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  auto& collider = root.AddComponent<engine::CircleCollider2D>();
  collider.SetRadius(kBallRadius);
  collider.SetDensity(kBallMass / (engine::kPi * kBallRadius * kBallRadius));
  AddSprite(root, {2 * kBallRadius, 2 * kBallRadius}, kIron, kWeaponOrder,
            engine::SpriteShape::kCircle);
  PartSprite(root, "Shine", {-0.06f, 0.06f}, {0.1f, 0.1f}, kIronRim, kWeaponOrder + 1,
             engine::SpriteShape::kCircle);
  root.AddComponent<vendle::Cannonball>().debris =
      root.world().resources().Load(kCannonballDebrisPrefab);
  root.AddComponent<vendle::LaunchVelocity>();
  auto& follow = root.AddComponent<vendle::CameraFollowUntilHit>();
  follow.maxTime = 5;
  follow.SetEnabled(false);
  root.AddComponent<vendle::NetIdentityFollowCamera>().cameraFollowUntilHit = &follow;
  // Every client flies it from its launch; the server's states keep the copies with it.
  ServerBody(root, true);
}

void BuildCannonballDebris(GameObject& root) {
  Particles(root, kBallDebris, true);
  root.world().Destroy(root, kDebrisLifetime);
}


}  // namespace

void RegisterCannons(engine::Resources& resources) {
  // What the cannons load by path first.
  resources.Register(kCannonballDebrisPrefab, BuildCannonballDebris);
  resources.Register(kCannonballPrefab, BuildCannonball, engine::Replication::kNetworked);
  resources.Register(
      kCannonPrefab, [](GameObject& root) { BuildCannon(root, false, 1); },
      engine::Replication::kNetworked);
  resources.Register(
      kFallingCannonPrefab, [](GameObject& root) { BuildCannon(root, true, 1); },
      engine::Replication::kNetworked);
  resources.Register(
      kLeftCannonPrefab, [](GameObject& root) { BuildCannon(root, false, -1); },
      engine::Replication::kNetworked);
}

}  // namespace content
