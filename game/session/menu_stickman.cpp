#include "game/session/menu_stickman.h"

namespace vendle {

void MenuStickman::Start() {
  if (controller) controller->movementEnabled = true;
}

void MenuStickman::Update() {
  StickmanController* figure = controller.get();
  if (!figure) return;
  figure->mouse = {1, 1, 0};
  figure->sprint = true;
  figure->leftArm = true;
  figure->rightArm = true;
  figure->input = input;
}

}  // namespace vendle
