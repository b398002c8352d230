/*
 * Moves a float, Vec2 or Vec3 smoothly towards a target, one time step per call. The three public
 * overloads only supply a length function; the shared template does the work. The caller's
 * velocity is read and rewritten each time, so the same variable must be passed at every step.
 */
#include "engine/core/math.h"

namespace engine::math {

namespace {

// The spring works on the whole vector at once so the speed limit applies to its length.
template <class V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float deltaTime,
                   float maxSpeed, float (*length)(V)) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x): at x = 1 it gives 0.3683 against 0.3679. A deltaTime of 0 gives 1, which
  // leaves position and velocity as they were.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = current - target;
  V originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  float changeLength = length(change);
  if (changeLength > maxChange && changeLength > 0.0f) change = change * (maxChange / changeLength);
  target = current - change;
  // Needs the old velocity, so it must come before the update below.
  V temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  V output = target + (change + temp) * decay;
  // Never overshoot the original target.
  V toTarget = originalTarget - current;
  // A positive dot product means output lies past the target: going from 0 to 10, an output of
  // 10.5 gives 10 * 0.5 = 5, so it snaps to 10 and the velocity is cleared.
  V fromTarget = output - originalTarget;
  float overshoot = 0;
  // z is tested first because Vec3 has an x too.
  if constexpr (requires { toTarget.z; }) {
    overshoot = toTarget.x * fromTarget.x + toTarget.y * fromTarget.y + toTarget.z * fromTarget.z;
  } else if constexpr (requires { toTarget.x; }) {
    overshoot = toTarget.x * fromTarget.x + toTarget.y * fromTarget.y;
  } else {
    overshoot = toTarget * fromTarget;
  }
  if (overshoot > 0.0f) {
    output = originalTarget;
    velocity = V{};
  }
  return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  return SmoothDampVector<float>(current, target, velocity, smoothTime, deltaTime, maxSpeed,
                                 [](float v) { return std::fabs(v); });
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return SmoothDampVector<Vec2>(current, target, velocity, smoothTime, deltaTime, maxSpeed,
                                [](Vec2 v) { return v.Length(); });
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return SmoothDampVector<Vec3>(current, target, velocity, smoothTime, deltaTime, maxSpeed,
                                [](Vec3 v) { return v.Length(); });
}

}  // namespace engine::math
