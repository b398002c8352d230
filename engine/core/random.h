#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

/// The World's uniform random numbers; seed it for repeatable runs.
class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(uint32_t seed) { engine_.seed(seed); }

  /// Uniform float in [min, max].
  float Range(float min, float max);
  /// Uniform integer in [min, maxExclusive); min when the range is empty.
  int RangeInt(int min, int maxExclusive);
  /// Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();

 private:
  std::mt19937 engine_;
};

}  // namespace engine
