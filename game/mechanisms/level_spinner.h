#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A free wheel: hinged to the world at its own origin at start (no motor, no limits); its
/// `value` is its turn in degrees, in [0, 360). The wheel's body is replicated from the
/// server (its template gives it a NetworkRigidbody2D), so every peer reads the server's turn
/// off its own copy.
class LevelSpinner final : public ValueOutput {
 public:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
};

/// Marks an object as a wheel; it has no behaviour.
class LevelWheel final : public engine::Component {};

}  // namespace vendle
