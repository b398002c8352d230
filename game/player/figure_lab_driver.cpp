/*
 * Fills a StickmanController's inputs each frame, either from live keys and mouse or from a named
 * script, and keeps the camera on the figure. The script name is read once in Start, and a
 * non-empty one shuts out live input altogether. The camera follows in LateUpdate, after Update
 * has set the inputs.
 */
#include "game/player/figure_lab_driver.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/mouse_aim.h"

namespace vendle {

namespace {

constexpr float kAxisDeadZone = 0.1f;

}  // namespace

void FigureLabDriver::Start() {
  if (const char* script = std::getenv("VENDLE_FIGURE_LAB")) script_ = script;
  if (controller) controller->movementEnabled = true;
}

void FigureLabDriver::Update() {
  StickmanController* figure = controller.get();
  if (!figure) return;
  if (!script_.empty()) return Play(*figure);
  auto& input = world().Get<engine::Input>();
  float move = input.GetAxis("Horizontal");
  PlayerInput& drive = figure->inputs;
  // The axis becomes a full step or nothing: 0.05 gives 0, 0.3 gives 1 and -0.3 gives -1.
  drive.input = move > kAxisDeadZone ? 1.0f : (move < -kAxisDeadZone ? -1.0f : 0.0f);
  drive.sprint = input.GetKey(engine::Key::kLeftShift) || input.GetKey(engine::Key::kRightShift);
  bool aiming = input.GetMouseButton(0) || input.GetMouseButton(1);
  drive.leftArm = drive.rightArm = aiming;
  // Without a button held the last aim stays in place, but both arms are switched off.
  if (aiming) drive.mouse = AimAt(input.mousePosition());
  if (input.GetKeyDown(engine::Key::kL)) limp_ = !limp_;
  drive.ragdoll = limp_;
}

void FigureLabDriver::LateUpdate() {
  StickmanController* figure = script_ == "menu" ? menuFigure.get() : controller.get();
  if (!figure || !figure->rag || !figure->rag->mainBody || !view) return;
  engine::Vec2 at = figure->rag->mainBody->position();
  // The floor of 1.1 limits how low the view sinks: a body at height 1 gives 0.8, raised to 1.1,
  // while one at 2 gives 1.8.
  view->transform().SetPosition({at.x, std::max(1.1f, at.y - 0.2f), -10});
}

// The arms reach for the world point aim × 10; the aim is the direction from the shoulders.
engine::Vec3 FigureLabDriver::AimAt(engine::Vec2 screen) const {
  // Update, the caller, has already checked the controller, so the figure is not tested for null
  // here.
  StickmanController* figure = controller.get();
  if (!view || !figure->rag || !figure->rag->mainBody) return {};
  engine::Vec2 shoulder = ShoulderOf(figure->rag->mainBody->position());
  engine::Vec2 direction = AimTowards(shoulder, view->ScreenToWorldPoint(screen).xy());
  return {direction.x, direction.y, 0};
}

// Replaces the whole input each frame, so nothing carries over from the last one. A name that
// matches no comparison, such as "stand", leaves the figure idle.
void FigureLabDriver::Play(StickmanController& figure) {
  double t = world().time().time;
  figure.inputs = {
      .mouse = {0.7071f, 0.7071f, 0},
      .input = script_ == "walk" || script_ == "run" ? 1.0f : 0.0f,
      .leftArm = script_ == "aim",
      .rightArm = script_ == "aim",
      .sprint = script_ == "run",
      .ragdoll = (script_ == "limp" && t > 0.4) || (script_ == "getup" && t > 0.4 && t < 2.4)};
}

}  // namespace vendle
