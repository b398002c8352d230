#include "engine/audio/spatial.h"

#include <cmath>
#include <numbers>

namespace engine {

Placement PlaceSound(Vec2 source, Vec2 listener, float nearby, float hearing, float panWidth) {
  Vec2 offset = source - listener;
  float distance = offset.Length();
  float t = math::Clamp01((distance - nearby) / (hearing - nearby));
  // A squared fall sounds closer to how loudness fades than a straight one.
  float volume = (1 - t) * (1 - t);
  return {volume, math::Clamp(offset.x / panWidth, -1, 1)};
}

Vec2 PanGains(float pan) {
  float angle = (math::Clamp(pan, -1, 1) + 1) * std::numbers::pi_v<float> / 4;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace engine
