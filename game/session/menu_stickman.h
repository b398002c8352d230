#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/stickman_controller.h"

namespace vendle {

/// The title screen's figure: sprints with both arms raised up and to the right, forever.
class MenuStickman final : public engine::Component {
 public:
  engine::Ref<StickmanController> controller;
  /// The horizontal input fed to the controller.
  float input = 0;

  void Start() override;
  void Update() override;
};

}  // namespace vendle
