#pragma once

#include <cstdint>

#include "engine/core/world.h"

namespace testing_support {

/// Settings for a test World whose log lines are kept but not printed.
inline engine::WorldSettings Quiet(uint32_t seed = 5489u) {
  engine::WorldSettings settings;
  settings.echoLog = false;
  settings.randomSeed = seed;
  return settings;
}

}  // namespace testing_support
