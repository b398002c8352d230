#include "game/mechanisms/level_mover.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/game_clock.h"
#include "game/mechanisms/glide.h"

namespace vendle {

engine::Vec3 LevelMover::PositionAt(double seconds) const {
  // In double precision: a float clock advances in 0.125 s jumps after 12 days.
  return origin + direction * static_cast<float>(std::sin(seconds * speed)) + offset;
}

void LevelMover::Start() {
  origin = transform().position();
  body_ = GetComponent<engine::Rigidbody2D>();
}

// The phase follows the game clock, so the first step puts the platform onto its path
// wherever the clock says; from then on it travels along it.
void LevelMover::FixedUpdate() {
  if (!isServer()) return;
  const engine::Time& clock = world().time();
  if (!onPath_) {
    transform().SetPosition(PositionAt(GameClock(clock)));
    onPath_ = true;
    return;
  }
  GlideTo(transform(), body_.get(), PositionAt(GameClock(clock) + clock.fixedDeltaTime));
}

}  // namespace vendle
