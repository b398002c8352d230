/*
 * Draws random numbers and points from one shared engine, so each draw changes what later calls
 * return.
 */
#include "engine/core/random.h"

namespace engine {

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(engine_);
}

int Random::RangeInt(int min, int maxExclusive) {
  if (maxExclusive <= min + 1) return min;
  // The distribution includes both ends, hence the -1: RangeInt(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

Vec2 Random::InsideUnitCircle() {
  // Rejection sampling keeps the distribution uniform over the disc.
  while (true) {
    Vec2 point{Range(-1, 1), Range(-1, 1)};
    if (point.SqrLength() <= 1.0f) return point;
  }
}

Vec3 Random::InsideUnitSphere() {
  // The sphere fills about 52% of the cube, so roughly two tries are needed on average.
  while (true) {
    Vec3 point{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
    if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) return point;
  }
}

}  // namespace engine
