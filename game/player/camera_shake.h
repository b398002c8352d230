#pragma once

#include "engine/core/math.h"
#include "engine/core/sequence.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace vendle {

/// The camera holder's position after one physics step of following `target`: 45 % of the
/// way to the target, at z -10.
engine::Vec3 CameraFollowStep(engine::Vec3 holder, engine::Vec3 target);

/// Delay and strength of a shake for an event at `distance` units from the camera. The given
/// magnitude holds at 10 units and falls with the distance; closer than 1 unit the event
/// counts as 1 unit away, so an event on the camera shakes it 10 times the magnitude instead
/// of infinitely.
struct ShakeAtDistance {
  float delay;
  float magnitude;
};
ShakeAtDistance ShakeForDistance(float distance, float magnitude);

/// The main camera's transform, or nullptr.
engine::Transform* MainCameraTransform(engine::World& world);

/// Waits `delay` seconds, then shakes the main camera's local position by up to `magnitude` in
/// x and y every frame for `duration` seconds, then puts it back to rest at (0, 0, 0).
/// Runs as a sequence on whichever component starts it.
engine::Sequence ShakeCameraSequence(engine::World& world, float delay, float duration,
                                     float magnitude);

}  // namespace vendle
