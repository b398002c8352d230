#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/color.h"
#include "engine/render/render_system.h"

namespace engine {

/// Simple CPU particles in world space: emitted at the transform, in random directions within
/// `spread` of its up axis, they fly at startSpeed, fall with gravity, shrink and fade out
/// over their lifetime.
class ParticleSystem final : public WorldDrawable {
 public:
  float startSpeed = 3;
  float startLifetime = 1;
  float startSize = 0.2f;
  /// Degrees about the up axis the particles fly out within; 360 sends them every way.
  float spread = 360;
  /// Width of the line across the right axis they start from; 0 starts them at one point.
  float emitWidth = 0;
  Color startColor{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.2f, 0.1f, 0};
  /// Particles per second while playing.
  float rateOverTime = 20;
  /// Emitted at once by Play.
  int burstCount = 0;
  /// World units per second squared, downwards.
  float gravity = 0;
  bool loop = true;
  /// When not looping, emission stops after this many seconds.
  float duration = 1;
  bool playOnAwake = true;
  int maxParticles = 1000;

  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  bool isPlaying() const { return playing_; }
  void Emit(int count);
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Awake() override;
  void Update() override;
  void Draw(DrawContext& context) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, lifetime;
  };

  Random random_;  // its own stream: effects do not shift the game's random numbers
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;
  std::vector<Vec2> scratch_;
};

}  // namespace engine
