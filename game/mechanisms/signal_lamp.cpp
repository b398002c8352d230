#include "game/mechanisms/signal_lamp.h"

#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/logic.h"

namespace vendle {

void SignalLamp::Update() {
  engine::SpriteRenderer* sprite = lamp.get();
  if (!sprite) return;
  bool lit = false;
  if (const LogicOutput* output = source.get()) lit = output->value;
  if (const Logic* logic = gate.get()) lit = logic->state;
  sprite->color = lit ? on : off;
}

}  // namespace vendle
