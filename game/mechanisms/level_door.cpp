#include "game/mechanisms/level_door.h"

#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/glide.h"

namespace vendle {

void LevelDoor::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
}

void LevelDoor::FixedUpdate() {
  const engine::Transform* mark = active ? end.get() : start.get();
  if (!mark) return;
  engine::Vec3 position = transform().position();
  engine::Vec3 next = position + (mark->position() - position) * kEasing;
  GlideTo(transform(), body_.get(), next);
}

}  // namespace vendle
