#pragma once

#include <cstdint>

namespace engine {
class Physics2D;
}

namespace vendle {

/// The game's physics layers.
namespace Layers {
inline constexpr int kDefault = 0;
/// Left out of the default query mask (trigger areas such as the hands' grips).
inline constexpr int kIgnoreRaycast = 2;
/// The parts of living figures.
inline constexpr int kStickman = 8;
/// Dynamic bodies a figure's upright support may stand on (crates, planks).
inline constexpr int kDynamicGround = 11;
/// A part whose joint has just broken.
inline constexpr int kBrokenJoint = 12;
/// Bullets: they fly through each other.
inline constexpr int kProjectile = 13;
/// Stops that keep a mechanism's moving part on its track; figures pass through them.
inline constexpr int kGuide = 14;
/// The parts of dead figures and limbs detached on a copy.
inline constexpr int kDeadStickman = 22;

constexpr uint32_t Mask(int layer) {
  return 1u << layer;
}
/// What a figure's probes look for: everything but trigger areas, figures and debris.
inline constexpr uint32_t kStandable =
    ~(Mask(kIgnoreRaycast) | Mask(kStickman) | Mask(kBrokenJoint) | Mask(kDeadStickman));
}  // namespace Layers

/// Sets the collision rules between layers: living figures collide with each other, lost limbs
/// and corpses still land on the level but never get in the way of living figures.
void ApplyCollisionMatrix(engine::Physics2D& physics);

}  // namespace vendle
