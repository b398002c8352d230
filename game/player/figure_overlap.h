#pragma once

#include <vector>

#include "engine/core/ref.h"

namespace vendle {

class Ragdoll;

/// Figures collide with each other, but a body that appears inside another figure (everybody
/// spawns at the same points) would fling both apart. Such a pair passes through each other
/// until the two have moved apart.

/// Lets a new body pass through the living figures it appears in; they join `ignored`.
void IgnoreFiguresAround(Ragdoll& body, std::vector<engine::Ref<Ragdoll>>& ignored);
/// Makes `body` collide again with the figures of `ignored` it has moved away from.
void RestoreSeparatedFigures(Ragdoll& body, std::vector<engine::Ref<Ragdoll>>& ignored);

}  // namespace vendle
