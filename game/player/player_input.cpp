/*
 * Turns stick deflections and buttons into the inputs a figure is driven by; a jump is asked for
 * separately because the synchronised inputs have no field for it.
 */
#include "game/player/player_input.h"

namespace vendle {

namespace {

constexpr float kSprintDeflection = 0.5f;
constexpr float kLimpBelow = -0.8f;
constexpr float kJumpAbove = 0.8f;
constexpr float kWalkGain = 3;

}  // namespace

PlayerInput ReadPlayerInput(engine::Vec2 left, engine::Vec2 right,
                            std::optional<bool> keyboardSprint, ActionButtons buttons) {
  PlayerInput read;
  read.input = left.x;
  read.mouse = {right.x, right.y, 0};
  // Any deflection of the right stick, however small, raises both arms and grips.
  bool aiming = right.Length() != 0;
  read.leftArm = aiming;
  read.rightArm = aiming;
  read.use = aiming;
  read.sprint = keyboardSprint.value_or(left.Length() > kSprintDeflection);
  read.ragdoll = left.y < kLimpBelow || buttons.limp;
  return read;
}

bool AsksForJump(engine::Vec2 left, ActionButtons buttons) {
  return left.y > kJumpAbove || buttons.jump;
}

float ControllerInput(float input) {
  // 0.2 becomes 0.6, while 0.5 becomes 1.5 and is cut to 1.
  return engine::math::Clamp(kWalkGain * input, -1, 1);
}

}  // namespace vendle
