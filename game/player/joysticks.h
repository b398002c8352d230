#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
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
  /// The aiming stick as it is, or the "JX"/"JY" axes while it is centred.
  static engine::Vec2 Right(engine::World& world);

  /// Pixels per unit of the camera while the camera button is held and otherwise.
  static constexpr int kZoomedOutPixelSize = 6;
  static constexpr int kNormalPixelSize = 16;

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
