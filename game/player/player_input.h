#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace vendle {

/// The inputs a player sends with every sync, as the local player reads them from the sticks.
struct PlayerInput {
  /// Aim vector (R.x, R.y, 0).
  engine::Vec3 mouse;
  /// Walking input, L.x.
  float input = 0;
  bool leftArm = false;
  bool rightArm = false;
  bool sprint = false;
  /// Go limp.
  bool ragdoll = false;
  /// The hands grip what they touch.
  bool use = false;

  bool operator==(const PlayerInput&) const = default;
};

/// Maps the left (walk) and right (aim) stick vectors to the synchronised inputs.
PlayerInput ReadPlayerInput(engine::Vec2 left, engine::Vec2 right);

/// The left stick pushed up far enough asks for a jump.
bool AsksForJump(engine::Vec2 left);

/// The controller's walking input: three times the player's, clamped to -1..1, so a third of a
/// deflection already walks at full speed.
float ControllerInput(float input);

/// One sync of a figure: the main body's position, the pose angles and the inputs.
struct SyncState {
  engine::Vec3 position;
  /// No value: no array was sent.
  std::optional<std::vector<float>> limbAngles;
  PlayerInput inputs;

  /// Every float is finite (a NaN or infinity would poison the physics).
  bool IsFinite() const;
};

}  // namespace vendle
