#pragma once

#include "content/player/figure_shape.h"

namespace engine {
class Resources;
}

namespace content {

/// Paths of the weapon templates: the placeable ones live in "Level Prefabs".
inline constexpr const char* kPistolPrefab = "Level Prefabs/Pistol";
inline constexpr const char* kRiflePrefab = "Level Prefabs/Rifle";
inline constexpr const char* kSniperPrefab = "Level Prefabs/Sniper";
inline constexpr const char* kRocketPrefab = "Level Prefabs/Rocket";
inline constexpr const char* kRocketLauncherPrefab = "Level Prefabs/Rocket Launcher";
inline constexpr const char* kDynamitePrefab = "Level Prefabs/Dynamite";
/// An explosion goes off the moment it is made and then removes itself: an effect, not a piece
/// to place in a level.
inline constexpr const char* kExplosionPrefab = "Effects/Explosion";
inline constexpr const char* kBulletPrefab = "Projectiles/Bullet";
inline constexpr const char* kSniperBulletPrefab = "Projectiles/Sniper Bullet";
inline constexpr const char* kTurretBulletPrefab = "Projectiles/Turret Bullet";

/// The strength of an explosion's push (Explosion::power), chosen with the figure: limbs come
/// off only next to the blast, a figure further away is thrown whole.
inline constexpr float kExplosionPower = figure::kBlastPower;

/// Registers the guns, their bullets, the rocket and its launcher, the dynamite and the
/// explosion.
void RegisterWeapons(engine::Resources& resources);

}  // namespace content
