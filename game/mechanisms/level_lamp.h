#pragma once

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "game/mechanisms/signals.h"

namespace engine {
class SpriteRenderer;
}

namespace vendle {

/// A lamp that links switch: `lamp` shows `on` while active, else `off`, on every peer from
/// the replicated `active`.
class LevelLamp final : public LevelSwitchable {
 public:
  engine::Ref<engine::SpriteRenderer> lamp;
  engine::Color on;
  engine::Color off;

  void Update() override;
};

}  // namespace vendle
