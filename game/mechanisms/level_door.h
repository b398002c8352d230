#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// A door that glides between two marks: towards `end` while active, else towards `start`,
/// closing a tenth of the remaining gap every physics step on every peer.
class LevelDoor final : public LevelSwitchable {
 public:
  static constexpr float kEasing = 0.1f;

  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;
  /// Never closes on a figure: while a living figure stands in the way from where the door
  /// is to `start`, an inactive door goes back towards `end`, and closes once the way is clear.
  /// The way is as wide as the door's box collider.
  bool waitsForFigures = false;

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool FigureInTheWay() const;

  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace vendle
