#include "game/mechanisms/mover.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace vendle {

void Mover::Update() {
  transform().Translate(direction * world().time().deltaTime);
}

void Spinner::Update() {
  float dt = world().time().deltaTime;
  transform().Rotate(speed * dt + offset * dt);
}

}  // namespace vendle
