#include "game/mechanisms/sin_switcher.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/mechanisms/game_clock.h"

namespace vendle {

namespace {
// The clock works in single precision throughout, π included.
constexpr float kPi = 3.1415927f;
}  // namespace

bool SinSwitcher::ValueAt(double seconds) const {
  return std::sin(static_cast<float>(seconds) * speed + PI_offset * kPi) > minValue;
}

void SinSwitcher::Update() {
  if (isServer()) value = ValueAt(GameClock(world().time()));
}

}  // namespace vendle
