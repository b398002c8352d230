/*
 * Adds a motorised hinge once, then measures the object's own rotation each step.
 */
#include "game/mechanisms/hinje_joint_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/hinge_joint2d.h"

namespace vendle {

void HinjeJointSpawner::Start() {
  auto& hinge = gameObject().AddComponent<engine::HingeJoint2D>();
  hinge.SetConnectedBody(target.get());
  hinge.SetMotor({motorSpeed, maxMotorTorque});
  hinge.SetUseMotor(true);
}

void HinjeJointSpawner::Measure(float current) {
  // Passing the new angle first makes clockwise positive: from 10 to 350 degrees gives 20. It must
  // run before lastRotation is overwritten.
  deltaRotation = engine::math::DeltaAngle(current, lastRotation);
  lastRotation = current;
}

void HinjeJointSpawner::FixedUpdate() {
  Measure(transform().localRotation());
}

}  // namespace vendle
