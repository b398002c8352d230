#include "game/mechanisms/waves.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/net/network_server.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/shared_clock.h"

namespace vendle {

namespace {
// A body another peer simulates follows that peer's replication, waves and all.
bool FollowsAnotherPeer(const engine::Component& component) {
  if (!component.GetComponent<engine::NetworkRigidbody2D>()) return false;
  const engine::NetworkServer* server = component.world().TryGet<engine::NetworkServer>();
  return !server || !server->active();
}
}  // namespace

float Waves::HeightAt(double seconds) const {
  return origin.y + static_cast<float>(std::sin(z + seconds * x)) * y;
}

void Waves::Start() {
  origin = transform().position();
  body_ = GetComponent<engine::Rigidbody2D>();
}

// In the physics steps, so that what stands on it rides along at every frame rate. A moving
// body gets only its vertical speed, so a ship's course keeps its own.
void Waves::FixedUpdate() {
  if (FollowsAnotherPeer(*this)) return;
  const float step = world().time().fixedDeltaTime;
  float height = HeightAt(SharedClock::Now(world()) + step);
  engine::Rigidbody2D* body = body_.get();
  if (body && body->bodyType() != engine::RigidbodyType2D::Static) {
    body->SetVelocity({body->velocity().x, (height - body->position().y) / step});
    return;
  }
  engine::Vec3 position = transform().position();
  transform().SetPosition({position.x, height, position.z});
}

}  // namespace vendle
