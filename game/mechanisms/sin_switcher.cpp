#include "game/mechanisms/sin_switcher.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/mechanisms/game_clock.h"

namespace vendle {

namespace {
// The single-precision π; the phase itself is computed in double, so that it keeps its
// precision over a long uptime.
constexpr float kPi = 3.1415927f;
}  // namespace

bool SinSwitcher::ValueAt(double seconds) const {
  return std::sin(seconds * speed + static_cast<double>(PI_offset) * kPi) > minValue;
}

void SinSwitcher::FixedUpdate() {
  if (isServer()) value = ValueAt(GameClock(world().time()));
}

}  // namespace vendle
