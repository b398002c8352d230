#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/player/player.h"

namespace engine {
class Rigidbody2D;
class ParticleSystem;
}  // namespace engine

namespace vendle {

/// One physical part of a figure that turns itself to the angle of its pose-rig bone every
/// physics step.
class StickmanLimb final : public engine::Component {
 public:
  engine::Ref<Player> player;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::Transform> target;
  /// Fraction of the remaining angle covered per physics step.
  float lerp = 1;
  /// Degrees (0..360), refreshed every frame from `target`.
  float targetRotation = 0;
  std::vector<engine::Ref<StickmanLimb>> childLimbs;
  /// The limb this one turns with while posing (none for the figure's root, the torso): each
  /// limb takes its parent's turn plus the shorter way to its own angle relative to the parent.
  /// Turning every limb the shorter way on its own lets two limbs take opposite ways round
  /// against a joint limit and lock a figure that lies twisted.
  engine::Ref<StickmanLimb> poseParent;
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystemsOnJointBreak;

  /// Brings the posing back in gradually over `seconds`: snapping a limp figure into its pose
  /// at once throws it into the air.
  void EaseIn(float seconds);
  /// The world angle of `target` in degrees, 0..360.
  float TargetAngle() const;
  /// Degrees this limb turns in the coming physics step.
  float PoseTurn() const;
  /// The share of `lerp` in force now (1 outside an ease-in).
  float easeFactor() const;

  void Start() override;
  void FixedUpdate() override;
  void OnJointBreak2D(engine::Joint2D& joint) override;

 private:
  double easeStart_ = 0;
  float easeSeconds_ = 0;
};

}  // namespace vendle
