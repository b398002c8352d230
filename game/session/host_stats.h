#pragma once

#include "engine/net/network_behaviour.h"

namespace engine {
class World;
}

namespace vendle {

/// What the host tells every peer about itself for the network overlay: the time its physics
/// takes for one step, averaged over the last `kPublishSeconds` and sent that often.
class HostStats final : public engine::NetworkBehaviour {
 public:
  static constexpr double kPublishSeconds = 0.5;
  /// A client refuses a step time beyond this (a second) as malformed.
  static constexpr float kLongestStepMs = 1000;

  /// The host's physics step in milliseconds (0 until the first average).
  SyncVar<float> physicsStepMs{this, 0, {0, kLongestStepMs}};

  /// The current level's stats, or nullptr outside a level.
  static HostStats* Of(engine::World& world);

  void Awake() override;
  void FixedUpdate() override;

 private:
  double summedSeconds_ = 0;
  int steps_ = 0;
  double nextPublish_ = 0;
};

}  // namespace vendle
