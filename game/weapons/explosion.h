#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Collider2D;
}

namespace vendle {

/// The blast of one explosion, made by every peer for itself. When it starts it shakes the
/// camera by its distance, pushes every body within `kRadius` away from its centre and, on
/// the server, sets off every dynamite in that circle.
class Explosion final : public engine::Component {
 public:
  static constexpr float kRadius = 10;
  static constexpr float kShakeDuration = 0.4f;
  /// Shake magnitude for a camera 10 units away.
  static constexpr float kShakeMagnitude = 0.6f;
  /// The local player's controller rumbles for a blast up to this far from its figure.
  static constexpr float kRumbleReach = 15;
  static constexpr float kRumbleSeconds = 0.5f;

  /// The impulse on every collider's body at least 1 / power from the centre; nearer in it
  /// falls to 0 at the centre.
  float power = 16;

  void Start() override;

 private:
  void Push(const std::vector<engine::Collider2D*>& hits);
  void RumbleNearby(engine::Vec2 center);
  void SetOffDynamite(const std::vector<engine::Collider2D*>& hits);
};

}  // namespace vendle
