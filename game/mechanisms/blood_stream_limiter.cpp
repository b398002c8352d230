/*
 * Schedules its object's destruction kLifeSeconds after the first fixed step that finds the
 * particle system playing; `called` stops later steps from scheduling it again.
 */
#include "game/mechanisms/blood_stream_limiter.h"

#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace vendle {

void BloodStreamLimiter::Start() {
  ps = GetComponent<engine::ParticleSystem>();
}

void BloodStreamLimiter::FixedUpdate() {
  engine::ParticleSystem* stream = ps.get();
  if (called || !stream || !stream->isPlaying()) return;
  called = true;
  world().Destroy(gameObject(), kLifeSeconds);
}

}  // namespace vendle
