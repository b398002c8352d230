#pragma once

#include "engine/core/component.h"

namespace engine {

struct RotorDrive {
  /// Degrees per second the motor drives towards.
  float targetVelocity = 0;
  /// Strength of the drive; 0 leaves the rotor to spin down.
  float force = 0;
  /// When set the motor only speeds the rotor up and never brakes it.
  bool freeSpin = false;
};

/// A part that spins about an axis in the play plane (a fan's blades): outside the 2D
/// physics, shown only. Drawing code reads `angle`.
class RotorMotor : public Component {
 public:
  RotorDrive motor;
  bool useMotor = true;
  /// Fraction of the speed lost per second.
  float angularDrag = 0.05f;
  /// Degrees, accumulated.
  float angle = 0;
  float angularVelocity = 0;

  void FixedUpdate() override;
};

}  // namespace engine
