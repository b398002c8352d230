#include "game/player/joysticks.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/common/format.h"
#include "game/common/level_manager.h"
#include "game/player/mouse_aim.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"

namespace vendle {

namespace {

struct JoysticksStatics {
  engine::Ref<Joysticks> instance;
};

// Keyboard walking: a deflection that walks at full pace without reaching the half-stick sprint,
// and all the way (a sprint) while Shift is held.
constexpr float kKeyWalk = 0.4f;

engine::Vec2 Axes(const engine::Input& input, const char* x, const char* y) {
  return {input.GetAxis(x), input.GetAxis(y)};
}

bool Held(const engine::Input& input, std::initializer_list<engine::Key> keys) {
  for (engine::Key key : keys) {
    if (input.GetKey(key)) return true;
  }
  return false;
}

bool ShiftHeld(const engine::Input& input) {
  return Held(input, {engine::Key::kLeftShift, engine::Key::kRightShift});
}

// The "Horizontal"/"Vertical" axes, with the walking keys scaled to a walk unless Shift is held.
engine::Vec2 WalkingAxes(const engine::Input& input) {
  engine::Vec2 axes = Axes(input, "Horizontal", "Vertical");
  using engine::Key;
  bool keys = Held(input, {Key::kLeft, Key::kRight, Key::kA, Key::kD});
  if (keys && !ShiftHeld(input)) axes.x *= kKeyWalk;
  return axes;
}

// The left mouse button held over the level aims the local figure at the pointer.
std::optional<engine::Vec2> MouseAim(engine::World& world) {
  const engine::Input& input = world.Get<engine::Input>();
  Player* local = Player::Local(world);
  if (!input.GetMouseButton(0) || !local || !local->mainCamera || !local->rag) return std::nullopt;
  engine::Rigidbody2D* torso = local->rag->mainBody.get();
  if (!torso) return std::nullopt;
  engine::Vec2 pointer = local->mainCamera->ScreenToWorldPoint(input.mousePosition()).xy();
  return AimTowards(ShoulderOf(torso->position()), pointer);
}

bool LeftStickTouched(const Joysticks& overlay) {
  return overlay.leftJoystick && overlay.leftJoystick->Direction().Length() > 0;
}

}  // namespace

Joysticks* Joysticks::Instance(engine::World& world) {
  return engine::PerWorld<JoysticksStatics>::Get(world).instance.get();
}

engine::Vec2 Joysticks::Left(engine::World& world) {
  Joysticks* overlay = Instance(world);
  if (!overlay || !overlay->leftJoystick) return {};
  if (LeftStickTouched(*overlay)) {
    engine::Vec2 stick = overlay->leftJoystick->Direction();
    return {engine::math::Clamp(2 * stick.x, -1, 1), engine::math::Clamp(2 * stick.y, -1, 1)};
  }
  return WalkingAxes(world.Get<engine::Input>());
}

std::optional<bool> Joysticks::KeyboardSprint(engine::World& world) {
  Joysticks* overlay = Instance(world);
  if (!overlay || !overlay->leftJoystick || LeftStickTouched(*overlay)) return std::nullopt;
  const engine::Input& input = world.Get<engine::Input>();
  using engine::Key;
  if (!Held(input,
            {Key::kLeft, Key::kRight, Key::kUp, Key::kDown, Key::kA, Key::kD, Key::kW, Key::kS})) {
    return std::nullopt;
  }
  return ShiftHeld(input);
}

engine::Vec2 Joysticks::Right(engine::World& world) {
  Joysticks* overlay = Instance(world);
  if (!overlay || !overlay->rightJoystick) return {};
  engine::Vec2 stick = overlay->rightJoystick->Direction();
  if (stick.Length() > 0) return stick;
  if (std::optional<engine::Vec2> aim = MouseAim(world)) return *aim;
  return Axes(world.Get<engine::Input>(), "JX", "JY");
}

ActionButtons Joysticks::Buttons(engine::World& world) {
  const engine::Input& input = world.Get<engine::Input>();
  using engine::PadButton;
  return {.jump = input.GetPadButton(PadButton::kA),
          .limp = input.GetPadButton(PadButton::kB) || input.GetPadButton(PadButton::kLeftShoulder)};
}

bool Joysticks::UseHeld(engine::World& world) {
  const engine::Input& input = world.Get<engine::Input>();
  using engine::PadButton;
  return input.GetKey(engine::Key::kE) || input.GetMouseButton(1) ||
         input.GetPadButton(PadButton::kRightTrigger) ||
         input.GetPadButton(PadButton::kRightShoulder);
}

std::string Joysticks::BestLabel(float seconds) {
  return "Best " + Format::Time(seconds);
}

void Joysticks::Awake() {
  engine::PerWorld<JoysticksStatics>::Get(world()).instance.Reset(this);
}

void Joysticks::Use() {
  if (Player* local = Player::Local(world())) local->Use();
}

void Joysticks::Update() {
  Player* local = Player::Local(world());
  if (local) {
    bool zoomedOut = camButton && camButton->pressed;
    local->cameraPixelSize = zoomedOut ? kZoomedOutPixelSize : kNormalPixelSize;
  }
  UpdateUse(local);
  LevelManager* levels = LevelManager::Instance(world());
  if (time && !LevelManager::Level(world()).teams) {
    double start = levels ? levels->startTime : 0;
    double now = levels && levels->finishTime ? *levels->finishTime : world().time().time;
    time->text = Format::Time(now - start);
  }
}

void Joysticks::UpdateUse(Player* local) {
  bool holding = local && local->handId;
  if (useButton) {
    // A hidden button cannot be let go of: it starts released when it shows again.
    if (!holding) useButton->Release();
    useButton->gameObject().SetActive(holding);
  }
  if (!local) return;
  if (useButton && useButton->pressed) Use();
  if (UseHeld(world())) Use();
}

// A level played in teams keeps no time: its clock does not show.
void Joysticks::OnSceneLoaded(const engine::Scene& /*scene*/) {
  bool teams = LevelManager::Level(world()).teams;
  if (time) time->gameObject().SetActive(!teams);
  if (teams || !best) return;
  std::string key = LevelManager::BestTimeKey(LevelManager::LevelIndex(world()));
  if (world().prefs().HasKey(key)) best->text = BestLabel(world().prefs().GetFloat(key));
}

}  // namespace vendle
