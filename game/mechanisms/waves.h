#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// Bobs its object up and down about where it started: height = origin + sin(z + t·x)·y,
/// t the level's shared clock, so every peer and every wave with the same settings moves in
/// step. Only the height is its business: whatever moves the object sideways (a ship's
/// course) keeps doing so.
class Waves final : public engine::Component {
 public:
  engine::Vec3 origin;
  /// Radians per second.
  float x = 0;
  /// Amplitude in world units.
  float y = 0;
  /// Phase in radians.
  float z = 0;

  /// The height the waves hold the object at `seconds` on the shared clock.
  float HeightAt(double seconds) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace vendle
