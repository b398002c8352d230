#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

class Dynamite;

/// A self-propelled bomb: thrust along the world's +x axis whichever way it points, and an
/// explosion on the server at its first contact.
class Rocket final : public engine::NetworkBehaviour {
 public:
  float force = 0;
  engine::Ref<engine::Rigidbody2D> rigidbody;
  engine::Ref<Dynamite> dynamite;

  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace vendle
