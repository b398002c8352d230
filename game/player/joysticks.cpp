#include "game/player/joysticks.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/format.h"
#include "game/levels/level_manager.h"
#include "game/player/player.h"

namespace vendle {

namespace {

struct JoysticksStatics {
  engine::Ref<Joysticks> instance;
};

engine::Vec2 Axes(const char* x, const char* y) {
  const engine::Input& input = engine::World::Current().Get<engine::Input>();
  return {input.GetAxis(x), input.GetAxis(y)};
}

}  // namespace

Joysticks* Joysticks::Instance() {
  return engine::PerWorld<JoysticksStatics>::Get().instance.get();
}

engine::Vec2 Joysticks::Left() {
  Joysticks* overlay = Instance();
  if (!overlay || !overlay->leftJoystick) return {};
  engine::Vec2 stick = overlay->leftJoystick->Direction();
  if (stick.Length() > 0) {
    return {engine::math::Clamp(2 * stick.x, -1, 1), engine::math::Clamp(2 * stick.y, -1, 1)};
  }
  return Axes("Horizontal", "Vertical");
}

engine::Vec2 Joysticks::Right() {
  Joysticks* overlay = Instance();
  if (!overlay || !overlay->rightJoystick) return {};
  engine::Vec2 stick = overlay->rightJoystick->Direction();
  if (stick.Length() > 0) return stick;
  return Axes("JX", "JY");
}

void Joysticks::Awake() {
  engine::PerWorld<JoysticksStatics>::Get().instance.Reset(this);
}

void Joysticks::Use() {
  if (Player* local = Player::Local()) local->Use();
}

void Joysticks::Update() {
  Player* local = Player::Local();
  if (local) {
    bool zoomedOut = camButton && camButton->pressed;
    local->cameraPixelSize = zoomedOut ? kZoomedOutPixelSize : kNormalPixelSize;
  }
  UpdateUse(local);
  LevelManager* levels = LevelManager::Instance();
  if (time && !LevelManager::Level().teams) {
    double start = levels ? levels->startTime : 0;
    time->text = Format::Time(world().time().time - start);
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
  if (world().Get<engine::Input>().GetKey(engine::Key::kE)) Use();
}

void Joysticks::OnSceneLoaded(const engine::Scene& /*scene*/) {
  if (LevelManager::Level().teams || !best) return;
  std::string key = LevelManager::BestTimeKey(LevelManager::LevelIndex());
  if (world().prefs().HasKey(key)) best->text = Format::Time(world().prefs().GetFloat(key));
}

}  // namespace vendle
