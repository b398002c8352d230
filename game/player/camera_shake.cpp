/*
 * Works out how a camera holder follows its target and how an event shakes the camera, and runs
 * that shake frame by frame on the camera's local position.
 */
#include "game/player/camera_shake.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace vendle {

namespace {

constexpr float kFollowFactor = 0.45f;
constexpr float kHolderZ = -10;
constexpr float kReferenceDistance = 10;
constexpr float kNearestDistance = 1;
constexpr float kSoundSpeed = 300;  // the shake reaches the camera later the farther it is

}  // namespace

engine::Vec3 CameraFollowStep(engine::Vec3 holder, engine::Vec3 target) {
  // The target's own z is ignored; a gap of 10 units in x shrinks to 5.5 in one step.
  return engine::math::Lerp(holder, engine::Vec3{target.x, target.y, kHolderZ}, kFollowFactor);
}

ShakeAtDistance ShakeForDistance(float distance, float magnitude) {
  float counted = std::max(distance, kNearestDistance);
  // Only the strength uses the clamped distance: magnitude 3 at 30 units gives a 0.1 second delay
  // and strength 1.
  return {distance / kSoundSpeed, magnitude * kReferenceDistance / counted};
}

engine::Transform* MainCameraTransform(engine::World& world) {
  engine::Camera* camera = engine::Camera::main(world);
  return camera ? &camera->transform() : nullptr;
}

engine::Sequence ShakeCameraSequence(engine::World& world, float delay, float duration,
                                     float magnitude) {
  co_await engine::WaitSeconds{delay};
  // Looked up after the delay, so whichever camera is main by then shakes; the loop tests the Ref
  // again after every wait.
  engine::Ref<engine::Transform> target(MainCameraTransform(world));
  for (float elapsed = 0; elapsed < duration && target; elapsed += world.time().deltaTime) {
    float x = world.random().Range(-1, 1) * magnitude;
    float y = world.random().Range(-1, 1) * magnitude;
    target->SetLocalPosition({x, y, 0});
    co_await engine::NextFrame{};
  }
  if (target) target->SetLocalPosition({0, 0, 0});
}

}  // namespace vendle
