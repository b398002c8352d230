#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace vendle {

class Dynamite;

/// A mine that the server sets off when a moving, non-static body comes into solid contact
/// with it. Its blast is its Dynamite's, which stays enabled, so nearby explosions set it off
/// too.
class LevelLandmine final : public engine::NetworkBehaviour {
 public:
  engine::Ref<Dynamite> dynamite;
  /// Server: it has been set off; contact events keep coming after that (they reach disabled
  /// components too), and this keeps it to one detonation.
  bool triggered = false;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace vendle
