/*
 * Gathers touch sticks, keyboard, mouse and controller into one set of input queries, and runs the
 * overlay's clock, camera zoom and use button. The static queries find the current overlay through
 * a per-world reference set in Awake; both stick queries return zero without it. Touch comes
 * first, then keys or mouse, then the controller's sticks. Update handles the parts that change
 * each frame, while OnSceneLoaded sets the clock's visibility and the best time once per scene.
 */
#include "game/player/joysticks.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/common/format.h"
#include "game/common/level_manager.h"
#include "game/common/settings.h"
#include "game/player/mouse_aim.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"

namespace vendle {

namespace {

// Kept per world, so several worlds in one process each have their own overlay.
struct JoysticksStatics {
  engine::Ref<Joysticks> instance;
};

// Keyboard walking: a deflection that walks at full pace without reaching the half-stick sprint,
// and all the way (a sprint) while Shift is held.
constexpr float kKeyWalk = 0.4f;

// Both keys held give 1 - 1 = 0, which Merge treats as no key, so the stick takes over.
float KeyAxis(const Settings& settings, const engine::Input& input, Action negative,
              Action positive) {
  return (settings.Held(input, positive) ? 1.0f : 0.0f) -
         (settings.Held(input, negative) ? 1.0f : 0.0f);
}

// Sprint is left out on purpose: holding it alone moves nothing and must not count as keyboard
// walking.
bool WalkingKeysHeld(const Settings& settings, const engine::Input& input) {
  for (Action action : {Action::kWalkLeft, Action::kWalkRight, Action::kJump, Action::kLimp}) {
    if (settings.Held(input, action)) return true;
  }
  return false;
}

// A held key wins over the stick on its axis; otherwise the stick gives its analogue value.
float Merge(float keys, float stick) {
  return keys != 0 ? keys : engine::math::Clamp(stick, -1, 1);
}

// The bound walking, jump and limp keys, walking scaled to a walk unless sprint is held, over a
// controller's left stick.
engine::Vec2 WalkingAxes(engine::World& world) {
  const engine::Input& input = world.Get<engine::Input>();
  const Settings& settings = Settings::Of(world);
  float walk = KeyAxis(settings, input, Action::kWalkLeft, Action::kWalkRight);
  // Only the horizontal axis is scaled. Walking right while jumping gives (0.4, 1), and with
  // sprint held (1, 1).
  if (!settings.Held(input, Action::kSprint)) walk *= kKeyWalk;
  return {Merge(walk, input.stick(0).x),
          Merge(KeyAxis(settings, input, Action::kLimp, Action::kJump), input.stick(0).y)};
}

// The aim binding (the left mouse button) held over the level aims the local figure at the
// pointer.
std::optional<engine::Vec2> MouseAim(engine::World& world) {
  const engine::Input& input = world.Get<engine::Input>();
  Player* local = Player::Local(world);
  // Each of these is needed to turn the pointer into a direction from the shoulders; without one
  // of them Right falls through to the controller's stick.
  if (!Settings::Of(world).Held(input, Action::kAim) || !local || !local->mainCamera || !local->rag)
    return std::nullopt;
  engine::Rigidbody2D* torso = local->rag->mainBody.get();
  if (!torso) return std::nullopt;
  engine::Vec2 pointer = local->mainCamera->ScreenToWorldPoint(input.mousePosition()).xy();
  return AimTowards(ShoulderOf(torso->position()), pointer);
}

// The slightest deflection counts as touched and shuts out the keyboard and controller in Left and
// KeyboardSprint.
bool LeftStickTouched(const Joysticks& overlay) {
  return overlay.leftJoystick && overlay.leftJoystick->Direction().Length() > 0;
}

}  // namespace

Joysticks* Joysticks::Instance(engine::World& world) {
  return engine::PerWorld<JoysticksStatics>::Get(world).instance.get();
}

engine::Vec2 Joysticks::Left(engine::World& world) {
  Joysticks* overlay = Instance(world);
  // Without an overlay the keyboard is silent too, not just the touch stick.
  if (!overlay || !overlay->leftJoystick) return {};
  if (LeftStickTouched(*overlay)) {
    engine::Vec2 stick = overlay->leftJoystick->Direction();
    // Full deflection is reached halfway out: 0.3 becomes 0.6, 0.5 becomes 1, and 0.8 becomes 1.6,
    // clamped to 1.
    return {engine::math::Clamp(2 * stick.x, -1, 1), engine::math::Clamp(2 * stick.y, -1, 1)};
  }
  return WalkingAxes(world);
}

std::optional<bool> Joysticks::KeyboardSprint(engine::World& world) {
  Joysticks* overlay = Instance(world);
  if (!overlay || !overlay->leftJoystick || LeftStickTouched(*overlay)) return std::nullopt;
  const engine::Input& input = world.Get<engine::Input>();
  const Settings& settings = Settings::Of(world);
  // No value means that the keyboard has no say and the caller must judge the sprint by other
  // means; false means that keys are walking without sprint.
  if (!WalkingKeysHeld(settings, input)) return std::nullopt;
  return settings.Held(input, Action::kSprint);
}

engine::Vec2 Joysticks::Right(engine::World& world) {
  Joysticks* overlay = Instance(world);
  if (!overlay || !overlay->rightJoystick) return {};
  engine::Vec2 stick = overlay->rightJoystick->Direction();
  if (stick.Length() > 0) return stick;
  if (std::optional<engine::Vec2> aim = MouseAim(world)) return *aim;
  engine::Vec2 aim = world.Get<engine::Input>().stick(1);
  // Aiming has no keys, so Merge with 0 only clamps each axis to -1..1.
  return {Merge(0, aim.x), Merge(0, aim.y)};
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
  return Settings::Of(world).Held(input, Action::kUse) || input.GetPadButton(PadButton::kRightTrigger) ||
         input.GetPadButton(PadButton::kRightShoulder);
}

std::string Joysticks::BestLabel(float seconds) {
  return "Best " + Format::Time(seconds);
}

void Joysticks::Awake() {
  // The overlay that woke last wins, replacing an earlier one in the same world.
  engine::PerWorld<JoysticksStatics>::Get(world()).instance.Reset(this);
}

void Joysticks::Use() {
  if (Player* local = Player::Local(world())) local->Use();
}

void Joysticks::Update() {
  Player* local = Player::Local(world());
  if (local) {
    bool zoomedOut = (camButton && camButton->pressed) ||
                     Settings::Of(world()).Held(world().Get<engine::Input>(), Action::kCameraZoom);
    local->cameraPixelSize = zoomedOut ? kZoomedOutPixelSize : kNormalPixelSize;
  }
  // Called with a null player too, so that the use button also hides while there is no local
  // player.
  UpdateUse(local);
  LevelManager* levels = LevelManager::Instance(world());
  if (time && !LevelManager::Level(world()).teams) {
    // Without a level manager the start is 0, so the clock shows the world's own time.
    double start = levels ? levels->startTime : 0;
    // Once a finish time is set it replaces the running time, and the clock stands still. A start
    // of 10 and a finish of 72.5 keep showing 62.5 seconds.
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
  // Checked after the release above, so a button that was just hidden sends no use.
  if (useButton && useButton->pressed) Use();
  // Separate from the on-screen button, and it does not depend on the button existing.
  if (UseHeld(world())) Use();
}

// A level played in teams keeps no time: its clock does not show.
void Joysticks::OnSceneLoaded(const engine::Scene& /*scene*/) {
  bool teams = LevelManager::Level(world()).teams;
  if (time) time->gameObject().SetActive(!teams);
  // Also leaves the best label untouched in team levels.
  if (teams || !best) return;
  std::string key = LevelManager::BestTimeKey(LevelManager::LevelIndex(world()));
  // With no stored time the label keeps the text it already had.
  if (world().prefs().HasKey(key)) best->text = BestLabel(world().prefs().GetFloat(key));
}

}  // namespace vendle
