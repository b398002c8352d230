#include "game/mechanisms/water.h"

#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/sounds.h"

namespace vendle {

void Water::OnTriggerEnter2D(engine::Collider2D& other) {
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  double now = world().time().time;
  if (!body || body->velocity().y > -kSplashSpeed || now < nextSplash_) return;
  nextSplash_ = now + kSplashInterval;
  PlaySoundAt(world(), Sound::kSplash, body->position());
}

void Water::OnTriggerStay2D(engine::Collider2D& other) {
  // A collider on a child without a body of its own gets no push.
  if (auto* body = other.GetComponent<engine::Rigidbody2D>()) body->AddForce({0, force});
}

}  // namespace vendle
