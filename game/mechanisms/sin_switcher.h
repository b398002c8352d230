#pragma once

#include "game/mechanisms/signals.h"

namespace vendle {

/// A clock: on while sin(t × speed + PI_offset × π) is strictly above `minValue`, t being the
/// game clock (decided on the server every physics step).
class SinSwitcher final : public LogicOutput {
 public:
  /// Radians per second.
  float speed = 0;
  /// Phase in multiples of π.
  float PI_offset = 0;
  float minValue = 0;

  /// The clock's value at `seconds` of game time.
  bool ValueAt(double seconds) const;

  void FixedUpdate() override;
};

}  // namespace vendle
