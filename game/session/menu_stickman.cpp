/*
 * Keeps the referenced controller running by enabling its movement at start and rewriting its
 * whole input every frame.
 */
#include "game/session/menu_stickman.h"

namespace vendle {

void MenuStickman::Start() {
  if (controller) controller->movementEnabled = true;
}

void MenuStickman::Update() {
  StickmanController* figure = controller.get();
  if (!figure) return;
  figure->inputs = {
      .mouse = {1, 1, 0}, .input = input, .leftArm = true, .rightArm = true, .sprint = true};
}

}  // namespace vendle
