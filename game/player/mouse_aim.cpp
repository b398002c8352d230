#include "game/player/mouse_aim.h"

namespace vendle {

namespace {

constexpr float kShoulderAboveTorso = 0.18f;
// Closer than this the pointer gives no direction of its own.
constexpr float kOnTheShoulder = 1e-4f;

}  // namespace

engine::Vec2 ShoulderOf(engine::Vec2 torso) {
  return torso + engine::Vec2{0, kShoulderAboveTorso};
}

engine::Vec2 AimTowards(engine::Vec2 shoulder, engine::Vec2 pointer) {
  engine::Vec2 towards = pointer - shoulder;
  if (towards.Length() < kOnTheShoulder) return {0, 1};
  return towards.Normalized();
}

}  // namespace vendle
