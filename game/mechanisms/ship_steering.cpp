#include "game/mechanisms/ship_steering.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/glide.h"
#include "game/mechanisms/hinje_joint_spawner.h"
#include "game/mechanisms/shared_clock.h"
#include "game/mechanisms/waves.h"

namespace vendle {

namespace {
engine::Rigidbody2D* MovingBody(const engine::Transform& part) {
  auto* body = part.GetComponent<engine::Rigidbody2D>();
  return body && body->bodyType() != engine::RigidbodyType2D::Static ? body : nullptr;
}
}  // namespace

void ShipSteering::PlotCourse() {
  if (course_.size() == move.size()) return;
  course_.clear();
  for (const engine::Ref<engine::Transform>& part : move) {
    course_.push_back(part ? part->position() : engine::Vec3{});
  }
}

// Every step, so that a body comes to rest once the wheel stands still.
void ShipSteering::FixedUpdate() {
  const HinjeJointSpawner* wheel = hinje.get();
  if (!isServer() || !wheel) return;
  PlotCourse();
  float dx = wheel->deltaRotation * speed;
  double next = SharedClock::Now(world()) + world().time().fixedDeltaTime;
  for (size_t i = 0; i < move.size(); ++i) {
    engine::Transform* part = move[i].get();
    if (!part) continue;
    course_[i].x += dx;
    // A part on waves rides at the waves' height: the course holds it there, not against them.
    if (const Waves* waves = part->GetComponent<Waves>()) course_[i].y = waves->HeightAt(next);
    if (engine::Rigidbody2D* body = MovingBody(*part)) {
      GlideTo(*part, body, course_[i]);
    } else {
      part->SetPosition(part->position() + engine::Vec3{dx, 0, 0});
    }
  }
}

}  // namespace vendle
