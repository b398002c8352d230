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
  if (const engine::HingeJoint2D* joint = hinge.get()) value = joint->jointAngle() > activeAngle;
}

}  // namespace vendle
