#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/player/player_input.h"
#include "game/player/smort_button.h"

namespace vendle {

class Player;

/// The in-game touch overlay: two sticks, the use and camera buttons, the running and best
/// times. The only input source of the local player; on a desktop the sticks fall back to the
/// "Horizontal"/"Vertical" and "JX"/"JY" axes.
class Joysticks final : public engine::Component {
 public:
  engine::Ref<engine::Joystick> leftJoystick;
  engine::Ref<engine::Joystick> rightJoystick;
  engine::Ref<SmortButton> useButton;
  engine::Ref<SmortButton> camButton;
  engine::Ref<engine::Text> time;
  engine::Ref<engine::Text> best;

  /// The overlay of the World's current scene, or nullptr.
  static Joysticks* Instance(engine::World& world);

  /// The walking stick: twice the on-screen stick's deflection, clamped to -1..1, or the
  /// "Horizontal"/"Vertical" axes while it is centred; (0, 0) without an overlay. The walking
  /// keys give a walking deflection (0.4), with Shift the full one, a sprint.
  static engine::Vec2 Left(engine::World& world);
  /// While the keyboard drives the walking stick: whether Shift is held, which decides the
  /// sprint (the jump and limp keys would otherwise push the walking deflection past half).
  /// No value while a stick drives it.
  static std::optional<bool> KeyboardSprint(engine::World& world);
  /// The aiming stick as it is; while it is centred, the left mouse button held in the level
  /// aims at the pointer (full length, from the local figure's shoulders), else the "JX"/"JY"
  /// axes (a controller's right stick).
  static engine::Vec2 Right(engine::World& world);
  /// A controller's A jumps, B or LB goes limp while held.
  static ActionButtons Buttons(engine::World& world);
  /// Whether this frame uses what the hand holds: E, the right mouse button, a controller's
  /// right trigger or RB (the on-screen use button aside).
  static bool UseHeld(engine::World& world);

  /// Pixels per unit of the camera while the camera button is held and otherwise.
  static constexpr int kZoomedOutPixelSize = 6;
  static constexpr int kNormalPixelSize = 16;

  /// "Best " and the time.
  static std::string BestLabel(float seconds);

  /// Asks the server to use what the local player holds.
  void Use();

  void Awake() override;
  void Update() override;
  void OnSceneLoaded(const engine::Scene& scene) override;

 private:
  /// Shows the use button exactly while a hand holds a networked object; the button and the
  /// key E each send a use in every frame they are held.
  void UpdateUse(Player* local);
};

}  // namespace vendle
