#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A platform swinging on a sine path about where it started, moved by the server on the
/// game clock; clients see it through its body's replication.
class LevelMover final : public engine::NetworkBehaviour {
 public:
  /// Taken from the object's position at start.
  engine::Vec3 origin;
  /// Direction and amplitude of the swing.
  engine::Vec3 direction;
  engine::Vec3 offset;
  /// Radians per second.
  float speed = 0;

  /// Where the platform is at `seconds` of game time.
  engine::Vec3 PositionAt(double seconds) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
  bool onPath_ = false;
};

}  // namespace vendle
