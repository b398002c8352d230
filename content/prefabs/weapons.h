#pragma once

namespace engine {
class Resources;
}

namespace content {

/// Paths of the weapon templates: the placeable ones live in "Level Prefabs".
inline constexpr const char* kPistolPrefab = "Level Prefabs/Pistol";
inline constexpr const char* kRiflePrefab = "Level Prefabs/Rifle";
inline constexpr const char* kSniperPrefab = "Level Prefabs/Sniper";
inline constexpr const char* kRocketPrefab = "Level Prefabs/Rocket";
inline constexpr const char* kDynamitePrefab = "Level Prefabs/Dynamite";
inline constexpr const char* kExplosionPrefab = "Level Prefabs/Explosion";
inline constexpr const char* kBulletPrefab = "Projectiles/Bullet";
inline constexpr const char* kSniperBulletPrefab = "Projectiles/Sniper Bullet";

/// The strength of an explosion's push (Explosion::power).
inline constexpr float kExplosionPower = 16;

/// Registers the guns, their bullets, the rocket, the dynamite and the explosion.
void RegisterWeapons(engine::Resources& resources);

}  // namespace content
