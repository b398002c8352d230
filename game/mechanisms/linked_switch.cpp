#include "game/mechanisms/linked_switch.h"

#include "engine/core/world.h"
#include "game/mechanisms/logic.h"
#include "game/mechanisms/signals.h"

namespace vendle {

void LinkedSwitch::FixedUpdate() {
  LevelSwitchable* switched = target.get();
  LogicOutput* signal = output.get();
  Logic* result = gate.get();
  if (!switched || !switched->isServer() || (!signal && !result)) return;
  if (signal ? signal->value.value() : result->state.value()) {
    switched->Enable();
  } else {
    switched->Disable();
  }
  // Nothing to do until the source (or the switchable, by some other hand) changes.
  engine::World& owner = world();
  owner.Suspend(*this);
  owner.ResumeOn(*this, signal ? static_cast<engine::Component&>(*signal) : *result);
  owner.ResumeOn(*this, *switched);
}

}  // namespace vendle
