#include "game/mechanisms/level_lever.h"

#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void LevelLever::Start() {
  engine::Rigidbody2D* handle = lever.get();
  if (!handle) return;
  auto& joint = handle->gameObject().AddComponent<engine::HingeJoint2D>();
  joint.SetLimits({minAngle, maxAngle});
  joint.SetUseLimits(true);
  hinge = &joint;
}

void LevelLever::FixedUpdate() {
  if (!isServer()) return;
  const engine::HingeJoint2D* joint = hinge.get();
  if (!joint) return;
  value = joint->jointAngle() > activeAngle;
  // The handle hangs from the world alone: its angle holds while it sleeps.
  if (engine::Rigidbody2D* handle = lever.get(); handle && !joint->connectedBody()) {
    handle->SuspendWhileAsleep(*this);
  }
}

}  // namespace vendle
