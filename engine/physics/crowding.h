#pragma once

#include <optional>
#include <span>

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned box by its corners.
struct Box2 {
  Vec2 min;
  Vec2 max;
};

/// A box that overlaps more than a given number of the others, and how many it overlaps
/// (counted up to one past that number).
struct Crowded {
  size_t index;
  int overlaps;
};

/// The first box that overlaps more than `most` of the others (touching counts), or nullopt.
/// Takes about n log n + n * most steps however the boxes lie, so a pile of thousands in one
/// spot is found at once; physics would make a pair of every two of them.
std::optional<Crowded> FindCrowdedBox(std::span<const Box2> boxes, int most);

}  // namespace engine
