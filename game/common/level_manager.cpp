#include "game/common/level_manager.h"

#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"

namespace vendle {

namespace {

constexpr float kAdSpacingSeconds = 30;

struct LevelManagerStatics {
  engine::Ref<LevelManager> instance;
  // What the catalogue accessors hand out while no instance exists.
  std::vector<LevelInfo> noLevels;
};

LevelManagerStatics& Statics(engine::World& world) {
  return engine::PerWorld<LevelManagerStatics>::Get(world);
}
LevelManagerStatics& Statics() {
  return Statics(engine::World::Current());
}

}  // namespace

LevelManager* LevelManager::Instance(engine::World& world) {
  return Statics(world).instance.get();
}
LevelManager* LevelManager::Instance() {
  return Instance(engine::World::Current());
}

LevelInfo LevelManager::Level() {
  LevelManager* instance = Instance();
  return instance ? instance->level : LevelInfo{};
}

void LevelManager::SetLevel(engine::World& world, const LevelInfo& info) {
  if (LevelManager* instance = Instance(world)) instance->level = info;
}
void LevelManager::SetLevel(const LevelInfo& info) {
  SetLevel(engine::World::Current(), info);
}

std::vector<LevelInfo>& LevelManager::Levels() {
  LevelManager* instance = Instance();
  if (instance) return instance->levels;
  Statics().noLevels.clear();
  return Statics().noLevels;
}

std::vector<LevelInfo>& LevelManager::Arenas() {
  LevelManager* instance = Instance();
  if (instance) return instance->arenas;
  Statics().noLevels.clear();
  return Statics().noLevels;
}

int LevelManager::LevelIndex() {
  LevelManager* instance = Instance();
  if (!instance) return -1;
  for (size_t i = 0; i < instance->levels.size(); ++i) {
    if (instance->levels[i] == instance->level) return static_cast<int>(i);
  }
  return -1;
}

bool LevelManager::HasLevelOffset(int offset) {
  int target = LevelIndex() + offset;
  return target >= 0 && target < static_cast<int>(Levels().size());
}

LevelInfo LevelManager::GetLevelOffset(int offset) {
  if (!HasLevelOffset(offset)) return {};
  return Levels()[LevelIndex() + offset];
}

void LevelManager::ServerLoadLevel(engine::World& world, const LevelInfo& info) {
  if (!engine::RequireServer(world, "System.Void LevelManager::ServerLoadLevel(LevelInfo)")) return;
  SetLevel(world, info);
  if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world)) {
    manager->ServerChangeScene(info.name);
  }
}
void LevelManager::ServerLoadLevel(const LevelInfo& info) {
  ServerLoadLevel(engine::World::Current(), info);
}

std::string LevelManager::BestTimeKey(int index) {
  return "lvl" + std::to_string(index);
}

void LevelManager::AdShown() {
  adDelay += kAdSpacingSeconds;
}

void LevelManager::Awake() {
  LevelManager* existing = Instance();
  if (existing && existing != this) {
    world().Destroy(gameObject());
    return;
  }
  Statics().instance.Reset(this);
  world().DontDestroyOnLoad(transform().root()->gameObject());
}

void LevelManager::OnSceneLoaded(const engine::Scene& /*scene*/) {
  if (Instance() != this) return;  // a duplicate waiting for its removal
  float now = static_cast<float>(world().time().time);
  startTime = now;
  finishTime.reset();
  if (now < adDelay || !interstitialAd) return;
  interstitialAd->ShowIfLoaded();
  interstitialAd->LoadInterstitial();
}

}  // namespace vendle
