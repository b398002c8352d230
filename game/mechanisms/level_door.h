#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A door that glides between two marks: towards `end` while active, else towards `start`,
/// closing a tenth of the remaining gap every physics step on every peer. Coming down, it
/// waits above a figure standing under it instead of landing on its head.
class LevelDoor final : public LevelSwitchable {
 public:
  static constexpr float kEasing = 0.1f;
  /// How far below its next step a door coming down looks for a figure.
  static constexpr float kLookBelow = 0.1f;

  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool FigureBelow(float drop) const;

  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace vendle
