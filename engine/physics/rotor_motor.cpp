/*
 * Advances a rotor's angle each fixed step: the motor changes the speed, drag reduces it, and the
 * result moves the angle.
 */
#include "engine/physics/rotor_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void RotorMotor::FixedUpdate() {
  float dt = world().time().deltaTime;
  if (useMotor && motor.force > 0) {
    float gap = motor.targetVelocity - angularVelocity;
    bool braking = gap * angularVelocity < 0;
    if (!(motor.freeSpin && braking)) {
      // Capped at the gap to avoid overshooting: gap 3, force 100 and dt 0.02 add 2.
      angularVelocity += std::copysign(std::min(std::fabs(gap), motor.force * dt), gap);
    }
  }
  angularVelocity /= 1.0f + angularDrag * dt;
  angle += angularVelocity * dt;
}

}  // namespace engine
