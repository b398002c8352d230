#include "game/mechanisms/level_door.h"

#include "game/mechanisms/glide.h"

namespace vendle {

void LevelDoor::FixedUpdate() {
  const engine::Transform* mark = active ? end.get() : start.get();
  if (!mark) return;
  engine::Vec3 position = transform().position();
  engine::Vec3 next = position + (mark->position() - position) * kEasing;
  GlideTo(transform(), next);
}

}  // namespace vendle
