#pragma once

#include "engine/core/component.h"

namespace vendle {

/// The networked player that owns a figure. The body parts look it up above themselves; only
/// the flag they write is here so far.
class Player : public engine::Component {
 public:
  /// Whether a jump may start; written by the figure's ground probes.
  bool grounded = false;
};

}  // namespace vendle
