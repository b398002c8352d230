#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace vendle {

/// Where a hand takes hold of the body on this object (a gun's grip, a blade's hilt), in the
/// object's own space: a hand that grabs it pulls it there. A body without one stays where the
/// hand caught it.
class GripPoint final : public engine::Component {
 public:
  engine::Vec2 point;
};

}  // namespace vendle
