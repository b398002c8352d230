#include "game/mechanisms/level_door.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/layers.h"
#include "game/mechanisms/glide.h"

namespace vendle {

namespace {
// Taken off each side of the way, so that a figure leaning on the door or standing on it
// does not hold it.
constexpr float kWayMargin = 0.05f;
}  // namespace

void LevelDoor::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
}

// The way is the box, in the door's own axes, from its box where it is to its box at `start`.
bool LevelDoor::FigureInTheWay() const {
  const auto* box = GetComponent<engine::BoxCollider2D>();
  const engine::Transform* closed = start.get();
  if (!waitsForFigures || active || !box || !closed) return false;
  const engine::Transform& at = transform();
  const engine::Vec2 scale{at.lossyScale().x, at.lossyScale().y};
  const engine::Vec2 half{std::abs(box->size().x * scale.x) / 2 - kWayMargin,
                          std::abs(box->size().y * scale.y) / 2 - kWayMargin};
  const engine::Vec2 travel =
      engine::Rotate(closed->position().xy() - at.position().xy(), -at.rotation());
  const engine::Vec2 low{std::min(0.0f, travel.x) - half.x, std::min(0.0f, travel.y) - half.y};
  const engine::Vec2 high{std::max(0.0f, travel.x) + half.x, std::max(0.0f, travel.y) + half.y};
  const engine::Vec2 middle = at.TransformPoint({box->offset().x, box->offset().y, 0}).xy() +
                              engine::Rotate((low + high) * 0.5f, at.rotation());
  return world().Get<engine::Physics2D>().OverlapBox(middle, high - low, at.rotation(),
                                                     Layers::Mask(Layers::kStickman)) != nullptr;
}

void LevelDoor::FixedUpdate() {
  const bool held = FigureInTheWay();
  engine::Transform* mark = active || held ? end.get() : start.get();
  if (!mark) return;
  engine::Vec3 position = transform().position();
  engine::Vec3 next = position + (mark->position() - position) * kEasing;
  engine::Rigidbody2D* body = body_.get();
  GlideTo(transform(), body, next);
  // Resting at its mark it has nothing to do until it is switched, moved or its marks move;
  // held open, it watches the way.
  if (held || !body || !body->IsSleeping() || body->position() != next.xy()) return;
  body->SuspendWhileAsleep(*this);
  engine::World& owner = world();
  owner.ResumeOn(*this, *this);
  for (engine::Transform* point : {start.get(), end.get()}) {
    if (point) owner.ResumeOn(*this, *point);
  }
}

}  // namespace vendle
