#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace engine {
class SpriteRenderer;
}

namespace vendle {

class Logic;
class LogicOutput;

/// Shows a signal on a sprite on every peer: `on` while the source (or the gate's state) is
/// true, else `off`, recoloured whenever the signal changes.
class SignalLamp final : public engine::Component {
 public:
  engine::Ref<LogicOutput> source;
  engine::Ref<Logic> gate;
  engine::Ref<engine::SpriteRenderer> lamp;
  engine::Color on;
  engine::Color off;

  void Update() override;
};

}  // namespace vendle
