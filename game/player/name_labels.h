#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vendle {

/// One floating name: where it would sit (its centre) and how wide it reads, in world units.
struct NameLabel {
  engine::Vec2 at;
  float width = 0;
};

/// The labels' centres once those that would overlap are stacked: each label in turn (the
/// given order, the same on every peer) rises by whole lines of `lineHeight` until it clears
/// every label placed before it.
std::vector<engine::Vec2> StackNameLabels(const std::vector<NameLabel>& labels, float lineHeight);

/// The width a name of `characters` reads at a line height of `lineHeight`.
float NameWidth(size_t characters, float lineHeight);

}  // namespace vendle
