#include "game/mechanisms/level_door.h"

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/layers.h"
#include "game/mechanisms/glide.h"

namespace vendle {

void LevelDoor::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
}

void LevelDoor::FixedUpdate() {
  engine::Transform* mark = active ? end.get() : start.get();
  if (!mark) return;
  engine::Vec3 position = transform().position();
  engine::Vec3 next = position + (mark->position() - position) * kEasing;
  engine::Rigidbody2D* body = body_.get();
  if (next.y < position.y && FigureBelow(position.y - next.y)) {
    GlideTo(transform(), body, position);  // and stays awake for the figure to leave
    return;
  }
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

// Rays down from the panel's lower edge, at both ends and in the middle, over the step's drop.
bool LevelDoor::FigureBelow(float drop) const {
  auto* panel = GetComponent<engine::BoxCollider2D>();
  if (!panel) return false;
  engine::Vec2 centre = transform().position().xy() + panel->offset();
  engine::Vec2 half = panel->size() * 0.5f;
  const auto& physics = world().Get<engine::Physics2D>();
  for (float across : {-0.9f, 0.0f, 0.9f}) {
    engine::Vec2 edge{centre.x + across * half.x, centre.y - half.y};
    if (physics.Raycast(edge, {0, -1}, drop + kLookBelow, 1u << Layers::kStickman)) return true;
  }
  return false;
}

}  // namespace vendle
