#pragma once

#include "engine/core/component.h"

namespace engine {
struct Prefab;
}

namespace vendle {

/// Where a flame jet burns: each Ignite starts a fresh burst of flames (a FlameSpawner, which
/// lives for a while and then goes) at the nozzle, on the peer that runs it. Gates and clocks
/// call it on every peer alike.
class FlameNozzle final : public engine::Component {
 public:
  /// Carries a FlameSpawner.
  const engine::Prefab* burst = nullptr;

  void Ignite();
};

}  // namespace vendle
