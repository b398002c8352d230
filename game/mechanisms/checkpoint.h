#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace vendle {

/// A point of progress: the first pelvis of a player's figure to reach it switches on the
/// spawn point on its own object, and its marker turns from red to green on every peer.
class Checkpoint final : public engine::NetworkBehaviour {
 public:
  engine::Ref<engine::SpriteRenderer> marker;
  /// Reached; never set back.
  SyncVar<bool> active{this};

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void FixedUpdate() override;
};

}  // namespace vendle
