/*
 * Simulates particles on the CPU and adds them to the frame's mesh as small ellipses. Update ages
 * and moves the live ones, removes the expired and then emits new ones, so a new particle first
 * moves on the following update.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void ParticleSystem::Awake() {
  random_.Seed(static_cast<uint32_t>(world().random().RangeInt(0, 1 << 30)));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
  Random& random = random_;
  const Vec2 origin = transform().position().xy();
  const Vec2 across = transform().right();
  // Rotate turns a vector lying along the x axis, so 90 degrees are added to aim at the up axis.
  const float up = transform().rotation() + 90;
  // Particles beyond maxParticles are dropped, not queued.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float angle = up + random.Range(-spread / 2, spread / 2);
    float speed = startSpeed * random.Range(0.5f, 1.0f);
    Vec2 start = emitWidth > 0 ? origin + across * (emitWidth * random.Range(-0.5f, 0.5f)) : origin;
    particles_.push_back({start, Rotate({speed, 0}, angle), 0, startLifetime * random.Range(0.7f, 1.0f)});
  }
}

void ParticleSystem::Update() {
  const float dt = world().time().deltaTime;
  for (Particle& particle : particles_) {
    particle.age += dt;
    particle.velocity.y -= gravity * dt;
    particle.position += particle.velocity * dt;
  }
  // This runs even when stopped, so live particles finish their lives.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  if (!loop && playTime_ >= duration) {
    playing_ = false;
    return;
  }
  // Carries fractions between frames: at 20 per second and a dt of 0.02 each frame adds 0.4, so
  // the third reaches 1.2, emits one and keeps 0.2.
  emitDebt_ += rateOverTime * dt;
  int count = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(count);
  Emit(count);
}

void ParticleSystem::Draw(DrawContext& context) {
  const float ppu = context.view.pixelsPerUnit;
  for (const Particle& particle : particles_) {
    float t = particle.age / particle.lifetime;
    // The radius shrinks to half by the end of life.
    float radius = startSize * 0.5f * (1 - 0.5f * t) * ppu;
    if (radius < 0.3f) continue;
    scratch_.clear();
    outline::Ellipse(context.view.ToPixels(particle.position), {radius, radius},
                     std::min(outline::SegmentsFor(radius), 16), scratch_);
    context.mesh.AddConvex(scratch_.data(), static_cast<int>(scratch_.size()), Lerp(startColor, endColor, t));
  }
}

}  // namespace engine
