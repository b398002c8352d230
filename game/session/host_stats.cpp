#include "game/session/host_stats.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/core/world_instance.h"
#include "engine/physics/physics2d.h"

namespace vendle {

HostStats* HostStats::Of(engine::World& world) {
  return engine::WorldInstance<HostStats>::Of(world);
}

void HostStats::Awake() {
  engine::WorldInstance<HostStats>::Register(*this);
}

// FixedUpdate runs before the step it follows up on: each call adds the step before it.
void HostStats::FixedUpdate() {
  if (!isServer()) return;
  summedSeconds_ += world().Get<engine::Physics2D>().lastStepSeconds();
  ++steps_;
  double now = world().time().unscaledTime;
  if (now < nextPublish_) return;
  nextPublish_ = now + kPublishSeconds;
  float average = static_cast<float>(summedSeconds_ * 1000 / steps_);
  physicsStepMs = std::min(average, kLongestStepMs);
  summedSeconds_ = 0;
  steps_ = 0;
}

}  // namespace vendle
