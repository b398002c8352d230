#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/interaction/hand.h"
#include "game/player/character_controller2d.h"
#include "game/player/stickman_limb.h"

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
}  // namespace engine

namespace vendle {

/// One body of a figure: its limbs, hands, main body and the parts the controller drives.
class Ragdoll final : public engine::Component {
 public:
  /// While the head limb exists the figure is alive.
  engine::Ref<StickmanLimb> head;
  engine::Ref<Hand> leftHand;
  engine::Ref<Hand> rightHand;
  engine::Ref<engine::Rigidbody2D> mainBody;
  /// The root under which every limb is found.
  engine::Ref<engine::Transform> ragdoll;
  engine::Ref<engine::HingeJoint2D> rLegHinge;
  engine::Ref<engine::HingeJoint2D> lLegHinge;
  /// What the camera follows.
  engine::Ref<engine::Transform> mouseOffset;
  engine::Ref<CharacterController2D> characterController;
  /// Every limb under the body in hierarchy order, filled at start.
  std::vector<engine::Ref<StickmanLimb>> limbs;

  void Start() override;
};

}  // namespace vendle
