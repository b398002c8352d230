#pragma once

#include "engine/core/component.h"

namespace vendle {

/// Drives this peer's camera from a projectile: the camera follows it until it hits something
/// and then watches the impact for up to 3 seconds, ending `maxTime` seconds after the follow
/// began at the latest. Starts disabled on networked projectiles (NetIdentityFollowCamera
/// enables it on the firer's client).
class CameraFollowUntilHit final : public engine::Component {
 public:
  static constexpr float kWatchImpact = 3;

  bool hit = false;
  /// Seconds this component has been running.
  float time = 0;
  /// The longest follow.
  float maxTime = 2;

  /// Ends the follow: the camera goes back to the figure and this component goes.
  void Off();

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Set once this component has moved the camera; only then does ending it move it back,
  /// so a projectile that another player follows never resets this peer's camera.
  bool followed_ = false;
};

}  // namespace vendle
