#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/player.h"

namespace vendle {

/// Tells the player whether static ground lies within `range` below this body part.
class Grounded final : public engine::Component {
 public:
  engine::Ref<Player> player;
  float range = 1;
  uint32_t layerMask = 0;
  /// The last distance to standable ground.
  float distance = 0;

  void Start() override;
  void Update() override;
};

}  // namespace vendle
