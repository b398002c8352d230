#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace vendle {

class Player;

/// The sounds of a figure, on its player's object, heard on every peer: footsteps while it
/// runs along, a jump as it leaves the ground, a landing as a fall stops. It reads them off
/// how the figure's main body moves, which every peer sees alike.
class FigureSounds final : public engine::Component {
 public:
  /// Walked distance between two footsteps.
  static constexpr float kStride = 0.9f;
  /// Moving along faster than this (units a second) while hardly rising or falling is walking.
  static constexpr float kWalkingSpeed = 1.2f;
  static constexpr float kLevelSpeed = 1.5f;
  /// Rising faster than this from standing is a jump.
  static constexpr float kJumpSpeed = 4;
  /// A fall faster than this that stops is a landing.
  static constexpr float kLandingSpeed = 5;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<Player> player_;
  bool tracking_ = false;
  engine::Vec2 last_;
  engine::Vec2 velocity_;
  float walked_ = 0;
};

}  // namespace vendle
