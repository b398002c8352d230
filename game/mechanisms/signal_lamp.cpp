#include "game/mechanisms/signal_lamp.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/logic.h"

namespace vendle {

void SignalLamp::Update() {
  engine::SpriteRenderer* sprite = lamp.get();
  if (!sprite) return;
  bool lit = false;
  LogicOutput* output = source.get();
  Logic* logic = gate.get();
  if (output) lit = output->value;
  if (logic) lit = logic->state;
  sprite->color = lit ? on : off;
  // The colour holds until the signal changes (or its source goes).
  if (!output && !logic) return;
  engine::World& owner = world();
  owner.Suspend(*this);
  if (output) owner.ResumeOn(*this, *output);
  if (logic) owner.ResumeOn(*this, *logic);
}

}  // namespace vendle
