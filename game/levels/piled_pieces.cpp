/*
 * Finds a level whose moving pieces overlap too heavily, without building any of it. Each record
 * with physics on becomes an axis-aligned box, and FindCrowdedBox searches the boxes for one over
 * the limit.
 */
#include "game/levels/piled_pieces.h"

#include <cmath>
#include <vector>

#include "engine/physics/crowding.h"
#include "game/levels/level_files.h"

namespace vendle {

namespace {

// The unit square at the record's scale and rotation, as the bounds physics gives it.
engine::Box2 Footprint(const LevelObject& record) {
  const LevelObject placed = WithinLevelLimits(record);
  const float radians = placed.rotation * engine::kDeg2Rad;
  const float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  const float sx = std::fabs(placed.scale.x), sy = std::fabs(placed.scale.y);
  // Half extents of the box around the rotated rectangle. Scale 2 by 1 turned 90 degrees has c = 0
  // and s = 1, giving 0.5 by 1. The absolute values let a mirrored (negative) scale count as its
  // size.
  const engine::Vec2 half{0.5f * (sx * c + sy * s), 0.5f * (sx * s + sy * c)};
  return {placed.position - half, placed.position + half};
}

}  // namespace

std::optional<std::string> PiledPieces(const Level& level) {
  std::vector<engine::Box2> boxes;
  std::vector<size_t> records;
  for (size_t i = 0; i < level.levelObjects.size(); ++i) {
    if (!level.levelObjects[i].physics) continue;
    boxes.push_back(Footprint(level.levelObjects[i]));
    // Box numbers differ from record numbers once a still piece is left out, so this maps them
    // back.
    records.push_back(i);
  }
  std::optional<engine::Crowded> crowded = engine::FindCrowdedBox(boxes, kMostOverlappedPieces);
  if (!crowded) return std::nullopt;
  const LevelObject& piled = level.levelObjects[records[crowded->index]];
  const engine::Vec2 at = WithinLevelLimits(piled).position;
  return "its moving pieces are piled on one another: the \"" +
         ShownText(piled.prefabName, kShownNameLength) + "\" at (" +
         std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) +
         ") overlaps more than " + std::to_string(kMostOverlappedPieces) + " others";
}

}  // namespace vendle
