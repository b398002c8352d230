#pragma once

#include "engine/core/component.h"

namespace vendle {

/// A screen button that reports being held. The overlay wires its hold-button's press and
/// release to Press and Release.
class SmortButton final : public engine::Component {
 public:
  bool pressed = false;

  void Press() { pressed = true; }
  void Release() { pressed = false; }
};

}  // namespace vendle
