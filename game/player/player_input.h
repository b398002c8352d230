#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/net/net_serialize.h"

namespace vendle {

/// The limbs of a figure whose pose angles travel with every sync.
inline constexpr int kLimbCount = 11;

/// What drives a figure: the inputs a player sends with every sync, and what a feeder (the
/// player, a bot, the title screen) hands its body controller every frame.
struct PlayerInput {
  /// Aim vector (R.x, R.y, 0).
  engine::Vec3 mouse;
  /// Walking input, L.x (the controller takes it scaled to -1..1, see ControllerInput).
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

/// Buttons that act beside the sticks (a game controller's): one jumps, one goes limp while held.
struct ActionButtons {
  bool jump = false;
  bool limp = false;
};

/// Maps the left (walk) and right (aim) stick vectors to the synchronised inputs; a
/// `keyboardSprint` (the keyboard drives the walk) decides the sprint instead of the deflection.
PlayerInput ReadPlayerInput(engine::Vec2 left, engine::Vec2 right,
                            std::optional<bool> keyboardSprint = std::nullopt,
                            ActionButtons buttons = {});

/// The left stick pushed up far enough, or the jump button, asks for a jump.
bool AsksForJump(engine::Vec2 left, ActionButtons buttons = {});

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

namespace engine {

/// The inputs in their wire order: aim (three floats), walking input (a float), then one byte
/// each for the left arm, right arm, sprint, limp and use flags.
template <>
struct NetSerializer<vendle::PlayerInput> {
  static void Write(NetworkWriter& w, const vendle::PlayerInput& v) {
    w.WriteVector3(v.mouse);
    w.WriteFloat(v.input);
    for (bool flag : {v.leftArm, v.rightArm, v.sprint, v.ragdoll, v.use}) w.WriteBool(flag);
  }
  static vendle::PlayerInput Read(NetworkReader& r) {
    vendle::PlayerInput v;
    v.mouse = r.ReadVector3();
    v.input = r.ReadFloat();
    for (bool* flag : {&v.leftArm, &v.rightArm, &v.sprint, &v.ragdoll, &v.use}) {
      *flag = r.ReadBool();
    }
    return v;
  }
};

}  // namespace engine
