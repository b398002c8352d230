#pragma once

#include "engine/core/component.h"

namespace vendle {

/// Keeps the parts of one figure from colliding with each other.
class NoCollideChildren final : public engine::Component {
 public:
  void Start() override;
};

}  // namespace vendle
