#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A free wheel: hinged to the world at its own origin at start (no motor, no limits); the
/// server publishes its turn in degrees, in [0, 360).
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
