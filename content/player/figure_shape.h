#pragma once

#include <array>

#include "engine/core/math.h"
#include "game/player/limbs.h"

namespace content {

/// The stick figure's measurements in world units (metres) and kilograms, standing upright
/// with its soles at y = 0 and facing right. The body template, the pose rig and the
/// benchmark's raw Box2D copy are all built from these numbers.
namespace figure {

inline constexpr float kHipY = 0.93f;
inline constexpr float kKneeY = 0.49f;
inline constexpr float kAnkleY = 0.05f;
inline constexpr float kWaistY = 1.08f;
inline constexpr float kNeckY = 1.50f;
inline constexpr float kShoulderY = 1.47f;
inline constexpr float kElbowY = 1.15f;
inline constexpr float kWristY = 0.81f;
inline constexpr float kHeadRadius = 0.14f;  // a stick figure's head reads a little large
inline constexpr float kHeadCenterY = kNeckY + 0.02f + kHeadRadius;
inline constexpr float kHeadTopY = kHeadCenterY + kHeadRadius;
inline constexpr float kTorsoCenterY = (kWaistY + kNeckY) / 2;

inline constexpr float kThighLength = kHipY - kKneeY;
inline constexpr float kShinLength = kKneeY - kAnkleY;
inline constexpr float kUpperArmLength = kShoulderY - kElbowY;
inline constexpr float kForearmLength = kElbowY - kWristY;

/// How a part hangs from its parent: a hinge at `joint`, or a weld for the hands.
enum class Joint { kNone, kHinge, kWeld };
enum class Shape { kCapsule, kCircle };
/// The far side is drawn behind the torso (the left of a figure facing right).
enum class Side { kNear, kFar };

struct Part {
  const char* name;
  /// Capsules run vertically from `top` to `bottom` (joint to joint); circles sit at `top`.
  float top;
  float bottom;
  float radius;
  float mass;
  /// Index of the part it hangs from (-1 for the root), and where.
  int parent;
  float jointY;
  Joint joint;
  Shape shape;
  Side side;
};

/// Indices into kParts.
enum PartIndex {
  kTorso,
  kHead,
  kPelvis,
  kLeftUpperArm,
  kLeftForearm,
  kRightUpperArm,
  kRightForearm,
  kLeftThigh,
  kLeftShin,
  kRightThigh,
  kRightShin,
  kLeftHand,
  kRightHand,
  kPartCount
};

/// The eleven limbs come first, in the order of the pose rig's bones, named as they are
/// reported lost; the hands follow.
using vendle::kLimbCount;
using vendle::kLimbNames;

/// The hip lets the thigh swing this far back and forward (degrees, facing right): far enough
/// for a run's stride, not so far that a limp figure lands in the splits.
inline constexpr float kHipBack = -40;
inline constexpr float kHipForward = 70;
/// The waist bends this far either way: a limp figure does not fold over its own pelvis.
inline constexpr float kWaistBend = 35;
/// The hinges resist turning with these torques (N·m), the knees the most: a limp figure
/// topples like a body that loses its footing instead of dropping straight into a heap.
/// Posing overrides them.
inline constexpr float kJointFriction = 0.1f;
inline constexpr float kKneeFriction = 0.6f;

/// The parts weigh nearly the same, 3.5 kg in all: the torso, which carries the ground mover,
/// and the pelvis a little more, the hands (which explosions do not push) next to nothing. An
/// explosion gives each part it reaches the same impulse, so nearly equal masses gain nearly
/// equal speeds: a figure hit from afar flies off whole, and only the spread of directions next
/// to the blast pulls its parts apart. A light figure also keeps the joint loads of walking and
/// landing, which grow with the mass, low.
inline constexpr float kHandMass = 0.02f;
inline constexpr float kPartMass = (3.5f - 2 * kHandMass) / 13;
inline constexpr float kTorsoMass = 2.5f * kPartMass;
inline constexpr float kPelvisMass = 1.5f * kPartMass;

inline constexpr std::array<Part, kPartCount> kParts{{
    {kLimbNames[kTorso], kNeckY, kWaistY, 0.065f, kTorsoMass, kPelvis, kWaistY, Joint::kHinge,
     Shape::kCapsule, Side::kNear},
    {kLimbNames[kHead], kHeadCenterY, kHeadCenterY, kHeadRadius, kPartMass, kTorso, kNeckY,
     Joint::kHinge, Shape::kCircle, Side::kNear},
    {kLimbNames[kPelvis], kWaistY, kHipY, 0.07f, kPelvisMass, -1, 0, Joint::kNone, Shape::kCapsule,
     Side::kNear},
    {kLimbNames[kLeftUpperArm], kShoulderY, kElbowY, 0.04f, kPartMass, kTorso, kShoulderY,
     Joint::kHinge, Shape::kCapsule, Side::kFar},
    {kLimbNames[kLeftForearm], kElbowY, kWristY, 0.04f, kPartMass, kLeftUpperArm, kElbowY,
     Joint::kHinge, Shape::kCapsule, Side::kFar},
    {kLimbNames[kRightUpperArm], kShoulderY, kElbowY, 0.04f, kPartMass, kTorso, kShoulderY,
     Joint::kHinge, Shape::kCapsule, Side::kNear},
    {kLimbNames[kRightForearm], kElbowY, kWristY, 0.04f, kPartMass, kRightUpperArm, kElbowY,
     Joint::kHinge, Shape::kCapsule, Side::kNear},
    {kLimbNames[kLeftThigh], kHipY, kKneeY, 0.05f, kPartMass, kPelvis, kHipY, Joint::kHinge,
     Shape::kCapsule, Side::kFar},
    {kLimbNames[kLeftShin], kKneeY, kAnkleY, 0.05f, kPartMass, kLeftThigh, kKneeY, Joint::kHinge,
     Shape::kCapsule, Side::kFar},
    {kLimbNames[kRightThigh], kHipY, kKneeY, 0.05f, kPartMass, kPelvis, kHipY, Joint::kHinge,
     Shape::kCapsule, Side::kNear},
    {kLimbNames[kRightShin], kKneeY, kAnkleY, 0.05f, kPartMass, kRightThigh, kKneeY, Joint::kHinge,
     Shape::kCapsule, Side::kNear},
    {"LeftHand", kWristY - 0.03f, kWristY - 0.03f, 0.045f, kHandMass, kLeftForearm, kWristY,
     Joint::kWeld, Shape::kCircle, Side::kFar},
    {"RightHand", kWristY - 0.03f, kWristY - 0.03f, 0.045f, kHandMass, kRightForearm, kWristY,
     Joint::kWeld, Shape::kCircle, Side::kNear},
}};

inline constexpr float TotalMass() {
  float total = 0;
  for (const Part& part : kParts) total += part.mass;
  return total;
}

inline constexpr float CenterY(const Part& part) {
  return (part.top + part.bottom) / 2;
}

/// Collider area, for the density that gives the part its mass.
inline float Area(const Part& part) {
  float circle = engine::kPi * part.radius * part.radius;
  return part.shape == Shape::kCircle ? circle
                                      : circle + 2 * part.radius * (part.top - part.bottom);
}

/// A joint breaks above this reaction force (N). Walking, running, turning, jumping, landing
/// from 2 m and a limp fall stay below 300 N; an explosion's push of kBlastPower per part
/// exceeds it where the blast's directions spread across the figure, within about half a metre.
inline constexpr float kBreakForce = 420;

/// The most a hand's grip pulls on what it holds (N): below kBreakForce, so a held thing that
/// resists (the other hand on it too, a wall, a stuck lever) slips in the grip before the wrist
/// tears; still nearly ten times what the whole figure weighs.
inline constexpr float kGripForce = 300;

/// The `power` an explosion template gives to suit this figure: an explosion within about half
/// a metre takes limbs off, one a few metres away throws the figure whole (at about 15 m/s) and
/// one at the edge of its reach pushes it along the ground.
inline constexpr float kBlastPower = 6;

}  // namespace figure
}  // namespace content
