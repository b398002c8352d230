#include "game/mechanisms/level_door.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/glide.h"

namespace vendle {

void LevelDoor::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
}

void LevelDoor::FixedUpdate() {
  engine::Transform* mark = active ? end.get() : start.get();
  if (!mark) return;
  engine::Vec3 position = transform().position();
  engine::Vec3 step = (mark->position() - position) * kEasing;
  const float longest = maxSpeed * world().time().fixedDeltaTime;
  if (maxSpeed > 0 && step.Length() > longest) step = step * (longest / step.Length());
  engine::Vec3 next = position + step;
  engine::Rigidbody2D* body = body_.get();
  GlideTo(transform(), body, next);
  // Resting at its mark it has nothing to do until it is switched, moved or its marks move.
  if (!body || !body->IsSleeping() || body->position() != next.xy()) return;
  body->SuspendWhileAsleep(*this);
  engine::World& owner = world();
  owner.ResumeOn(*this, *this);
  for (engine::Transform* point : {start.get(), end.get()}) {
    if (point) owner.ResumeOn(*this, *point);
  }
}

}  // namespace vendle
