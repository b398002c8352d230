#pragma once

#include "engine/net/network_behaviour.h"

namespace engine {
struct Prefab;
}

namespace vendle {

/// A cannon's ball: every hard hit leaves debris and shakes the camera, on every peer.
class Cannonball final : public engine::NetworkBehaviour {
 public:
  /// Hits at this speed or slower leave nothing.
  static constexpr float kHardHit = 15.0f;

  /// A local effect made at each hard hit.
  const engine::Prefab* debris = nullptr;

  /// The cannon's boom as the ball leaves it.
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace vendle
