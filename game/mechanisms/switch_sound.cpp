/*
 * Polls the object's signal every frame and plays a sound from it, either on each change or
 * repeatedly while it is on.
 */
#include "game/mechanisms/switch_sound.h"

#include "engine/core/world.h"
#include "game/mechanisms/signals.h"

namespace vendle {

void SwitchSound::Start() {
  output_.Reset(GetComponent<LogicOutput>());
  switchable_.Reset(GetComponent<LevelSwitchable>());
  // Taking the state here keeps a mechanism that starts switched on from clicking at its first
  // Update.
  last_ = State();
}

bool SwitchSound::State() const {
  if (const LogicOutput* output = output_.get()) return output->value;
  if (const LevelSwitchable* switchable = switchable_.get()) return switchable->active;
  return false;
}

void SwitchSound::Update() {
  const bool state = State();
  const engine::Vec2 where = transform().position().xy();
  if (whileOn) {
    double now = world().time().time;
    if (state && now >= nextHum_) {
      nextHum_ = now + SoundSeconds(sound);
      PlaySoundAt(world(), sound, where);
    }
    return;
  }
  if (state != last_) PlaySoundAt(world(), sound, where);
  last_ = state;
}

}  // namespace vendle
