#pragma once

#include "engine/core/duration_histogram.h"

namespace engine {

/// How long each of the World's fixed steps took on the steady clock: every component's
/// FixedUpdate and every system's step (the physics among them). `World::Get<FixedStepTimes>()`.
struct FixedStepTimes {
  DurationHistogram durations;
};

}  // namespace engine
