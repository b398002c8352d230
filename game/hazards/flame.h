#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A tongue of fire that every peer makes for itself: it drifts along its right axis with a
/// random flicker, grows and shrinks over its life, and cuts a limb of this peer's own figure
/// that it touches.
class Flame final : public engine::Component {
 public:
  /// Life added per physics step, whatever the step's length.
  static constexpr float kLifeStep = 0.02f;

  engine::Ref<engine::Rigidbody2D> body;
  /// Size of the random push per step.
  float spreadForce = 0;
  /// Size of the push along the right axis per step.
  float flyForce = 0;
  /// Life units it lives (50 steps each).
  float lifeLength = 0;
  float life = 0;

  /// The scale at `life` for `lifeLength`: up from 0 to 1 over the first half, then down by
  /// (life - 0.5) / half, which with lifeLength 1 closes the triangle at 0.
  static float Scale(float life, float lifeLength);

  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace vendle
