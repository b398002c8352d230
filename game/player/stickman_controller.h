#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/player/player_input.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_limb.h"

namespace engine {
class Animator;
class TwoBoneIK;
}  // namespace engine

namespace vendle {

/// Drives one figure's body from a horizontal input, an aim, arm and sprint flags and the limp
/// switch, through its pose rig: the limbs copy the rig's bones, the ground mover walks.
class StickmanController final : public engine::Component {
 public:
  /// Seconds over which posing and upright support come back after the figure was limp.
  static constexpr float kPoseEaseSeconds = 1.5f;
  static constexpr float kSupportEaseSeconds = 2.0f;
  /// Degrees per second of lean a figure gets as it goes limp, the way it moves (or faces).
  static constexpr float kToppleSpin = 45;

  engine::Ref<engine::Animator> animator;
  engine::Ref<::vendle::Ragdoll> rag;
  /// Written by the feeder every frame: the walking input (-1..1), the aim (length up to 1;
  /// the arms reach for the world point mouse × 10), the arm and sprint flags and the limp
  /// switch. `use` is the hands' business.
  PlayerInput inputs;
  bool running = false;
  /// Faces left.
  bool inverted = false;
  float speed = 0;
  float runSpeed = 16;
  float walkSpeed = 16;
  /// From `speed` to the animation parameter "Speed".
  float animSpeed = 0.5f;
  engine::Ref<engine::Transform> iklegs;
  engine::Ref<engine::Transform> ikarms;
  engine::Ref<engine::TwoBoneIK> rLeg;
  engine::Ref<engine::TwoBoneIK> lLeg;
  engine::Ref<engine::TwoBoneIK> rArm;
  engine::Ref<engine::TwoBoneIK> lArm;
  /// Hip limits in degrees when facing right; mirrored when facing left.
  float legMinAngle = 15;
  float legMaxAngle = 180;
  bool movementEnabled = false;
  /// The pose rig's bones, in the order of the body's limbs.
  std::vector<engine::Ref<engine::Transform>> limbTargets;
  std::vector<engine::Ref<StickmanLimb>> limbs;

  /// The share of `limbs` still attached; NaN while there are none.
  float AttachedShare() const;
  /// Attaches a body: each of its limbs, in hierarchy order, copies the bone at its index.
  void SetRagdoll(::vendle::Ragdoll* body);
  /// The limp switch (applied every frame from `inputs.ragdoll`): true lets the body go slack,
  /// false brings posing and support back.
  void Ragdoll(bool limp);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  void PlaceArmTarget(engine::TwoBoneIK* arm, bool raised, engine::Vec3 aimPoint) const;
  void StartTopple() const;
  void UnwindTurns(engine::GameObject& root) const;
  void ApplyHipLimits() const;
  void ApplySupport();
  void FollowGravity();

  bool limp_ = false;  // the last value of the limp switch for this body
  bool weightless_ = false;  // the world's gravity was off at the last step
};

}  // namespace vendle
