/*
 * Builds the templates for the guns, their projectiles, the dynamite and the explosion, and
 * registers them by path. A builder fills the root object it is given with parts and components,
 * and connects these by pointers within that object or by prefabs loaded from a path. The guns
 * share BuildGun and differ in a GunShape, a gun type and a projectile: Gun goes with the plain
 * bullet, ServerGun with projectiles registered as networked. The dynamite and the rocket both get
 * their explosion through AddDynamite. RegisterWeapons lists what is fired or set off before what
 * uses it.
 */
#include "content/prefabs/weapons.h"

#include <vector>

#include "content/parts/scene_parts.h"
#include "content/prefabs/weapon_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/interaction/grip_point.h"
#include "game/weapons/bullet.h"
#include "game/weapons/camera_follow_until_hit.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosion.h"
#include "game/weapons/gun.h"
#include "game/weapons/launch_velocity.h"
#include "game/weapons/net_identity_follow_camera.h"
#include "game/weapons/rocket.h"
#include "game/weapons/server_gun.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kGunMetal = Color::Bytes(52, 56, 64);
constexpr Color kBarrel = Color::Bytes(30, 32, 36);
constexpr Color kWood = Color::Bytes(122, 78, 44);
constexpr Color kBrass = Color::Bytes(214, 170, 64);
constexpr Color kTracer = Color::Bytes(255, 236, 150, 200);
constexpr Color kDynamiteRed = Color::Bytes(200, 40, 36);
constexpr Color kBand = Color::Bytes(120, 20, 20);
constexpr Color kWick = Color::Bytes(70, 64, 56);
constexpr Color kRocketBody = Color::Bytes(226, 228, 232);
constexpr Color kRocketRed = Color::Bytes(210, 48, 40);

// ---- building blocks ----------------------------------------------------------------------

engine::Rigidbody2D& Body(engine::GameObject& root) {
  // Guns, dynamite and the rocket start here; the bullets add their own body in BulletPhysics and
  // do not become loose props. The returned reference lets BuildRocket turn gravity off and hand
  // the same body to its Rocket component.
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  MakeLooseProp(root);
  return body;
}

// ---- guns ---------------------------------------------------------------------------------

constexpr Burst kMuzzleFlash{
    14, 3, 0.32f, 0.1f, 0, Color::Bytes(255, 250, 210), Color::Bytes(255, 150, 40, 0)};
constexpr Burst kShell{1, 3, 0.1f, 1.2f, 9.81f, kBrass, Color::Bytes(214, 170, 64, 160)};

constexpr float kFrameHeight = 0.12f;
constexpr float kBarrelHeight = 0.06f;

/// How a gun looks and shoots. The barrel lies along +x from the middle of the frame, the
/// hand holds the grip under the frame's back half; the bullets leave just past the muzzle.
struct GunShape {
  float frameLength;  // the body above the grip
  float barrelLength;
  float stockLength;  // 0: a pistol
  float mass;
  float backforce;
  float force;
  float fireRate;
  float shake;
  // Stays last because it has a default: a shape that lists eight values gets the common height,
  // and only kLauncher gives a ninth, 0.28.
  float frameHeight = kFrameHeight;
};

constexpr GunShape kPistol{0.34f, 0.12f, 0, 0.15f, 0.25f, 3.0f, 0.35f, 0.02f};
constexpr GunShape kRifle{0.62f, 0.34f, 0.3f, 0.25f, 0.35f, 4.5f, 0.12f, 0.025f};
constexpr GunShape kSniper{0.7f, 0.56f, 0.34f, 0.3f, 0.8f, 7.0f, 1.5f, 0.06f};
// A tube as wide as its rocket: a slow push out of it, then the rocket's own thrust.
constexpr GunShape kLauncher{0.9f, 0.06f, 0, 0.6f, 0.6f, 2.5f, 1.5f, 0.05f, 0.28f};

// Works out all positions along the gun from x = 0 in the middle of the frame: for the rifle,
// front is 0.31, muzzle 0.65 and back -0.61. It returns the concrete gun type so that a caller can
// go on setting fields, as the sniper does with `follow` and the launcher with its spawn point.
template <class GunType>
GunType& BuildGun(engine::GameObject& root, const GunShape& shape, const char* bullet) {
  engine::World& world = root.world();
  Body(root);
  float front = shape.frameLength / 2;
  float muzzle = front + shape.barrelLength;
  float back = -front - shape.stockLength;
  // One box spans the gun from the end of the stock to the end of the barrel, so its centre lies
  // halfway between them and not on the root: the rifle's is 0.65 + 0.61 = 1.26 long, centred at x
  // = 0.02.
  Box(root, {muzzle - back, shape.frameHeight}, shape.mass, {(muzzle + back) / 2, 0});

  PartSprite(root, "Frame", {0, 0}, {shape.frameLength, shape.frameHeight}, kGunMetal,
             kWeaponOrder);
  PartSprite(root, "Barrel", {front + shape.barrelLength / 2, 0.02f},
             {shape.barrelLength, kBarrelHeight}, kBarrel, kWeaponOrder);
  Polygon(root, "Grip", {{-0.12f, -0.05f}, {-0.02f, -0.05f}, {-0.05f, -0.24f}, {-0.15f, -0.24f}},
          shape.stockLength > 0 ? kWood : kGunMetal, 4);
  // Measured from the frame's underside, so the hand stays on the grip whatever the frame's
  // height: y is -0.1 for the common frame and -0.18 for the launcher, and the grip polygon
  // reaches down to -0.24.
  root.AddComponent<vendle::GripPoint>().point = {-0.08f, -shape.frameHeight / 2 - 0.04f};
  // The pistol and the launcher have a length of 0 and skip this; the same test above gives their
  // grip the metal colour instead of wood.
  if (shape.stockLength > 0) {
    Polygon(root, "Stock", {{-front, 0.05f}, {-front, -0.05f}, {back, -0.1f}, {back, 0.06f}}, kWood,
            4);
  }
  if (shape.barrelLength > 0.4f) {  // a long gun carries a scope
    PartSprite(root, "Scope", {0.05f, 0.11f}, {0.3f, 0.07f}, kBarrel, 6,
               engine::SpriteShape::kCapsule);
  }

  auto& gun = root.AddComponent<GunType>();
  gun.bulletPrefab = world.resources().Load(bullet);
  // The extra 0.08 puts a bullet of radius 0.04 fully outside the gun's own box, with a gap of
  // 0.04. The height matches the barrel's 0.02.
  engine::GameObject& muzzlePoint = Part(root, "Muzzle", {muzzle + 0.08f, 0.02f});
  gun.bulletSpawnpoint = &muzzlePoint.transform();
  gun.backforce = shape.backforce;
  gun.force = shape.force;
  gun.fireRate = shape.fireRate;
  gun.shake = shape.shake;
  gun.muzzleFlash = &Particles(muzzlePoint, kMuzzleFlash, false);
  gun.shells = &Particles(Part(root, "Ejection Port", {0.02f, 0.07f}), kShell, false);
  return gun;
}

// A bullet flies rotated along its direction of flight, a bright tracer behind it.
constexpr float kBulletRadius = 0.04f;
constexpr float kBulletMass = 0.05f;

// The part that the three bullets have in common. How a bullet looks is left to the caller,
// because the turret's round slug must not get the directional tracer that BuildBulletBody adds.
void BulletPhysics(engine::GameObject& root) {
  root.layer = vendle::Layers::kProjectile;
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  // A bullet this small can cover more than its own width in one physics step; continuous
  // detection keeps it from passing through thin colliders between two steps.
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  auto& collider = root.AddComponent<engine::CircleCollider2D>();
  collider.SetRadius(kBulletRadius);
  // Dividing by the circle's area makes density times area come out as kBulletMass: 0.05 / (pi *
  // 0.04 * 0.04) is about 9.95. A change of radius therefore leaves the mass as it is.
  collider.SetDensity(kBulletMass / (engine::kPi * kBulletRadius * kBulletRadius));
  root.AddComponent<vendle::Bullet>();
}

void BuildBulletBody(engine::GameObject& root) {
  BulletPhysics(root);
  PartSprite(root, "Slug", {0, 0}, {0.16f, 0.07f}, kBrass, 7, engine::SpriteShape::kCapsule);
  auto& tracer = root.AddComponent<engine::LineRenderer>();
  // The two points below are local to the bullet, so the streak turns and travels with it. It ends
  // at x = -0.05, inside the slug whose back is at -0.08, and the slug's higher sorting order
  // hides the joint.
  tracer.useWorldSpace = false;
  tracer.positions[0] = {-0.9f, 0, 0};
  tracer.positions[1] = {-0.05f, 0, 0};
  tracer.width = 0.035f;
  tracer.color = kTracer;
  tracer.sortingOrder = 6;
}

void BuildBullet(engine::GameObject& root) {
  BuildBulletBody(root);
}

void BuildSniperBullet(engine::GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  BuildBulletBody(root);
  root.AddComponent<vendle::LaunchVelocity>();
  auto& follow = root.AddComponent<vendle::CameraFollowUntilHit>();
  // The camera component starts switched off and is handed to NetIdentityFollowCamera, so a newly
  // made bullet does not take the camera by itself.
  follow.SetEnabled(false);
  root.AddComponent<vendle::NetIdentityFollowCamera>().cameraFollowUntilHit = &follow;
}

// A round glowing slug that looks the same whichever way it flies: a turret launches it
// unturned.
void BuildTurretBullet(engine::GameObject& root) {
  root.AddComponent<engine::NetworkIdentity>();
  BulletPhysics(root);
  root.AddComponent<vendle::LaunchVelocity>();
  PartSprite(root, "Slug", {0, 0}, {0.14f, 0.14f}, kTracer, 7, engine::SpriteShape::kCircle);
}

// ---- dynamite and the explosion -----------------------------------------------------------

constexpr Vec2 kStick{0.14f, 0.5f};
constexpr float kWickLength = 0.18f;
// Long enough to throw it clear, short enough that a lit stick is a threat.
constexpr float kFuseSeconds = 4;

constexpr Burst kFuseSparks{
    0, 1.2f, 0.08f, 0.3f, 2, Color::Bytes(255, 230, 120), Color::Bytes(255, 90, 20, 0)};

// `wickAt` may be null: the rocket has no wick and passes nullptr. Only the explosion and the wick
// are set here; BuildDynamite adds the fire and the fuse time, while the rocket leaves both at the
// component's defaults.
vendle::Dynamite& AddDynamite(engine::GameObject& root, engine::Transform* wickAt) {
  auto& dynamite = root.AddComponent<vendle::Dynamite>();
  dynamite.explosionPrefab = root.world().resources().Load(kExplosionPrefab);
  dynamite.wick = wickAt;
  return dynamite;
}

void BuildDynamite(engine::GameObject& root) {
  Body(root);
  Box(root, kStick, 0.3f);
  root.AddComponent<vendle::GripPoint>();  // held round the middle
  PartSprite(root, "Stick", {0, 0}, kStick, kDynamiteRed, kWeaponOrder,
             engine::SpriteShape::kCapsule);
  PartSprite(root, "Band Top", {0, 0.13f}, {kStick.x, 0.04f}, kBand, kWeaponOrder);
  PartSprite(root, "Band Bottom", {0, -0.13f}, {kStick.x, 0.04f}, kBand, kWeaponOrder);
  // The wick hangs from a pivot on the stick's top, so it burns down towards the stick.
  engine::GameObject& pivot = Part(root, "Wick", {0, kStick.y / 2});
  // Placed half its length above the pivot, so the cord's lower end sits on the pivot. The spark
  // is a child of the pivot too, at the cord's upper end, and so follows whatever is done to the
  // pivot's transform.
  PartSprite(pivot, "Cord", {0.01f, kWickLength / 2}, {0.03f, kWickLength}, kWick, 4);
  auto& fire = Particles(Part(pivot, "Spark", {0.01f, kWickLength}), kFuseSparks, false);
  fire.loop = true;
  fire.rateOverTime = 40;
  vendle::Dynamite& dynamite = AddDynamite(root, &pivot.transform());
  dynamite.fire = &fire;
  dynamite.timeToExplode = kFuseSeconds;
}

constexpr Burst kFlash{
    1, 0, 7, 0.18f, 0, Color::Bytes(255, 255, 230), Color::Bytes(255, 200, 80, 0)};
constexpr Burst kFireball{
    36, 7, 0.7f, 0.45f, 0, Color::Bytes(255, 200, 60), Color::Bytes(200, 40, 10, 0)};
constexpr Burst kDebris{
    32, 11, 0.22f, 1.3f, 9.81f, Color::Bytes(70, 60, 52), Color::Bytes(70, 60, 52, 0)};
constexpr Burst kSmoke{
    16, 1.6f, 1.3f, 1.6f, -0.8f, Color::Bytes(120, 120, 124, 170), Color::Bytes(160, 160, 164, 0)};
// Outlives the longest shake it starts (camD / 300 + 0.4 s) for any camera in the arena.
constexpr float kExplosionLifetime = 3;

void BuildExplosion(engine::GameObject& root) {
  root.AddComponent<vendle::Explosion>().power = kExplosionPower;
  Particles(Part(root, "Smoke", {0, 0}), kSmoke, true);
  Particles(Part(root, "Debris", {0, 0}), kDebris, true);
  Particles(Part(root, "Fireball", {0, 0}), kFireball, true);
  Particles(Part(root, "Flash", {0, 0}), kFlash, true);
  // The removal is scheduled while the object is being built, so no other code has to clean it up.
  // By the formula above, 3 seconds cover a shake for a camD of up to (3 - 0.4) * 300 = 780.
  root.world().Destroy(root, kExplosionLifetime);
}

// ---- rocket -------------------------------------------------------------------------------

constexpr Vec2 kRocketSize{0.8f, 0.2f};
constexpr float kRocketMass = 0.5f;
constexpr float kRocketThrust = 6;
constexpr Burst kExhaust{
    0, 1.5f, 0.2f, 0.35f, 0, Color::Bytes(255, 190, 80), Color::Bytes(140, 140, 140, 0)};

void BuildRocket(engine::GameObject& root) {
  auto& body = Body(root);
  body.SetGravityScale(0);  // it flies straight along its thrust
  auto& collider = root.AddComponent<engine::CapsuleCollider2D>();
  collider.SetDirection(engine::CapsuleDirection2D::Horizontal);
  collider.SetSize(kRocketSize);
  collider.SetDensity(kRocketMass / (kRocketSize.x * kRocketSize.y));
  float nose = kRocketSize.x / 2;
  // The hull runs from x = -0.4 to 0.3 and the nose starts at 0.28, so they overlap by 0.02 and
  // show no seam. The nose's tip, at 0.45, stands 0.05 ahead of the collider.
  PartSprite(root, "Hull", {-0.05f, 0}, {kRocketSize.x - 0.1f, kRocketSize.y}, kRocketBody,
             kWeaponOrder);
  Polygon(root, "Nose", {{nose - 0.12f, 0.1f}, {nose - 0.12f, -0.1f}, {nose + 0.05f, 0}},
          kRocketRed);
  Polygon(root, "Fin Top", {{-nose, 0.1f}, {-nose + 0.16f, 0.1f}, {-nose - 0.04f, 0.22f}},
          kRocketRed, 4);
  Polygon(root, "Fin Bottom", {{-nose, -0.1f}, {-nose + 0.16f, -0.1f}, {-nose - 0.04f, -0.22f}},
          kRocketRed, 4);
  auto& exhaust = Particles(Part(root, "Exhaust", {-nose - 0.05f, 0}), kExhaust, true);
  exhaust.loop = true;
  exhaust.rateOverTime = 50;

  auto& rocket = root.AddComponent<vendle::Rocket>();
  rocket.force = kRocketThrust;
  rocket.rigidbody = &body;
  // The rocket carries a Dynamite component of its own and keeps a pointer to it; both sit on the
  // same root, as does the body, so the pointers last as long as the rocket does.
  rocket.dynamite = &AddDynamite(root, nullptr);
}

constexpr Color kLauncherGreen = Color::Bytes(84, 96, 60);

// The rocket leaves from just past the muzzle, clear of the tube, so it does not go off in it.
void BuildRocketLauncher(engine::GameObject& root) {
  auto& launcher = BuildGun<vendle::ServerGun>(root, kLauncher, kRocketPrefab);
  // Finds the part by the name BuildGun gives it, so the two strings must stay the same.
  root.transform().Find("Frame")->GetComponent<engine::SpriteRenderer>()->color = kLauncherGreen;
  // Repeats BuildGun's sum, here 0.45 + 0.06 = 0.51, and has to change along with it. The
  // warhead's tip ends 0.02 short of this, so it shows in the mouth of the tube.
  float muzzle = kLauncher.frameLength / 2 + kLauncher.barrelLength;
  Polygon(root, "Warhead",
          {{muzzle - 0.16f, 0.1f}, {muzzle - 0.16f, -0.1f}, {muzzle - 0.02f, 0}}, kRocketRed,
          kWeaponOrder + 1);
  // Replaces the spawn point BuildGun set, which at 0.59 would leave the rocket's back half in the
  // tube. Half the rocket's length plus 0.1 gives x = 1.01, so its collider begins at 0.61. The
  // muzzle flash stays on the old point.
  launcher.bulletSpawnpoint =
      &Part(root, "Rocket Exit", {muzzle + kRocketSize.x / 2 + 0.1f, 0}).transform();
}

}  // namespace

// Each path is tied to a builder that takes only the root object. BuildGun needs a shape and a
// projectile as well, so small lambdas supply them for the pistol, the rifle and the sniper.
void RegisterWeapons(engine::Resources& resources) {
  // The explosion and the bullets first: the templates that use them load them by path.
  resources.Register(kExplosionPrefab, BuildExplosion);
  // Registered without kNetworked, and its builder adds no NetworkIdentity; the sniper and turret
  // bullets have both. Keep the two in step when a bullet changes sides.
  resources.Register(kBulletPrefab, BuildBullet);
  resources.Register(kSniperBulletPrefab, BuildSniperBullet, engine::Replication::kNetworked);
  resources.Register(kTurretBulletPrefab, BuildTurretBullet, engine::Replication::kNetworked);
  resources.Register(kPistolPrefab, [](engine::GameObject& root) {
    BuildGun<vendle::Gun>(root, kPistol, kBulletPrefab);
  }, engine::Replication::kNetworked);
  resources.Register(kRiflePrefab, [](engine::GameObject& root) {
    BuildGun<vendle::Gun>(root, kRifle, kBulletPrefab);
  }, engine::Replication::kNetworked);
  resources.Register(kSniperPrefab, [](engine::GameObject& root) {
    BuildGun<vendle::ServerGun>(root, kSniper, kSniperBulletPrefab).follow = true;
  }, engine::Replication::kNetworked);
  resources.Register(kDynamitePrefab, BuildDynamite, engine::Replication::kNetworked);
  resources.Register(kRocketPrefab, BuildRocket, engine::Replication::kNetworked);
  resources.Register(kRocketLauncherPrefab, BuildRocketLauncher,  // after the rocket it fires
                     engine::Replication::kNetworked);
}

}  // namespace content
