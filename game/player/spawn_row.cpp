#include "game/player/spawn_row.h"

#include <cstdlib>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "game/common/layers.h"

namespace vendle {

namespace {

// A figure and the gap beside it.
constexpr float kPlaceWidth = 1.1f;
// Places tried on either side before the point itself serves again.
constexpr int kPlacesEachSide = 12;
// The room a standing figure needs above a spawn point, and how far below ground may lie.
constexpr float kFigureHalfWidth = 0.35f;
constexpr float kFigureHeight = 1.8f;
constexpr float kGroundBelow = 2.5f;

// 0, +1, -1, +2, -2, ...
int PlaceOffset(int place) {
  return place % 2 == 1 ? (place + 1) / 2 : -(place / 2);
}

}  // namespace

engine::Vec3 SpawnInRow(engine::Vec3 point, int slot,
                        const std::function<bool(engine::Vec2)>& free) {
  int seen = 0;
  for (int place = 0; place <= 2 * kPlacesEachSide; ++place) {
    engine::Vec3 at = point + engine::Vec3{PlaceOffset(place) * kPlaceWidth, 0, 0};
    if (place > 0 && !free(at.xy())) continue;
    if (seen++ == slot) return at;
  }
  return point;
}

bool FigureFits(const engine::Physics2D& physics, engine::Vec2 feet) {
  uint32_t solid = Layers::kStandable & ~Layers::Mask(Layers::kDynamicGround);
  for (float up = kFigureHalfWidth; up < kFigureHeight; up += kFigureHalfWidth) {
    for (engine::Collider2D* hit :
         physics.OverlapCircleAll(feet + engine::Vec2{0, up}, kFigureHalfWidth, solid)) {
      if (!hit->isTrigger()) return false;
    }
  }
  for (const engine::RaycastHit2D& hit : physics.RaycastAll(feet, {0, -1}, kGroundBelow, solid)) {
    if (hit.collider && !hit.collider->isTrigger()) return true;
  }
  return false;
}

}  // namespace vendle
