#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/net/call_limits.h"
#include "engine/net/net_serialize.h"
#include "game/player/limbs.h"

namespace vendle {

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

/// Inputs as the sticks give them: the aim and the walking input within -1..1.
template <>
struct Limit<vendle::PlayerInput> {
  const char* Check(vendle::PlayerInput& v) const {
    if (const char* reason = Limit<Vec3>(kSignedUnit).Check(v.mouse)) return reason;
    return kSignedUnit.Check(v.input);
  }
};

}  // namespace engine

namespace vendle {

/// What a sync of a figure may carry: the main body's position within the world bound; no
/// pose, or one angle per limb in [0, 360] degrees (as the owner reads them, wrapped); the
/// inputs as the sticks give them.
inline constexpr std::tuple<engine::Limit<engine::Vec3>,
                            engine::Limit<std::optional<std::vector<float>>>,
                            engine::Limit<PlayerInput>>
    kSyncLimits{engine::kWorldCoordinate,
                {{.minCount = kLimbCount, .maxCount = kLimbCount, .each = {0, 360}}},
                {}};

}  // namespace vendle
