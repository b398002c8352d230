/*
 * Keeps one level manager per World and makes its current level travel with scene changes. Awake
 * registers the first instance, lets it outlive scenes and installs two network hooks: the
 * server's writes the level and the saved level's name, the client's reads them back into its own
 * instance. The static accessors go through that registered instance and fall back to empty values
 * without one. Each loaded scene then restarts the run's times and may show an advertisement.
 */
#include "game/common/level_manager.h"

#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "game/common/level_info_wire.h"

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

}  // namespace

LevelManager* LevelManager::Instance(engine::World& world) {
  return Statics(world).instance.get();
}

LevelInfo LevelManager::Level(engine::World& world) {
  LevelManager* instance = Instance(world);
  return instance ? instance->level : LevelInfo{};
}

void LevelManager::SetLevel(engine::World& world, const LevelInfo& info) {
  if (LevelManager* instance = Instance(world)) instance->level = info;
}

std::vector<LevelInfo>& LevelManager::Levels(engine::World& world) {
  LevelManager* instance = Instance(world);
  if (instance) return instance->levels;
  // Levels and Arenas share this list and hand it out by reference, so it is emptied on each call
  // in case an earlier caller added to it.
  Statics(world).noLevels.clear();
  return Statics(world).noLevels;
}

std::vector<LevelInfo>& LevelManager::Arenas(engine::World& world) {
  LevelManager* instance = Instance(world);
  if (instance) return instance->arenas;
  Statics(world).noLevels.clear();
  return Statics(world).noLevels;
}

int LevelManager::LevelIndex(engine::World& world) {
  LevelManager* instance = Instance(world);
  if (!instance) return -1;
  for (size_t i = 0; i < instance->levels.size(); ++i) {
    // Equality covers the flags as well as the name, so a level with the same scene but another
    // `teams` value does not match.
    if (instance->levels[i] == instance->level) return static_cast<int>(i);
  }
  return -1;
}

bool LevelManager::HasLevelOffset(engine::World& world, int offset) {
  // With 5 levels and the last one current, offset 1 gives 5 and is refused. A current level
  // outside the catalogue counts as index -1, so offset 1 then means the first entry.
  int target = LevelIndex(world) + offset;
  return target >= 0 && target < static_cast<int>(Levels(world).size());
}

LevelInfo LevelManager::GetLevelOffset(engine::World& world, int offset) {
  if (!HasLevelOffset(world, offset)) return {};
  return Levels(world)[LevelIndex(world) + offset];
}

void LevelManager::ServerLoadLevel(engine::World& world, const LevelInfo& info) {
  if (!engine::RequireServer(world, "System.Void LevelManager::ServerLoadLevel(LevelInfo)")) return;
  // The level is set before the scene change because the server's scene hook writes whatever level
  // is current; the other way round, clients could be sent the previous one.
  SetLevel(world, info);
  if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world)) {
    manager->ServerChangeScene(info.name);
  }
}

std::string LevelManager::BestTimeKey(int index) {
  return "lvl" + std::to_string(index);
}

void LevelManager::AdShown() {
  adDelay += kAdSpacingSeconds;
}

void LevelManager::Awake() {
  LevelManager* existing = Instance(world());
  if (existing && existing != this) {
    // The earlier instance stays registered. Returning here keeps the duplicate from replacing it
    // or being carried across scenes.
    world().Destroy(gameObject());
    return;
  }
  Statics(world()).instance.Reset(this);
  world().DontDestroyOnLoad(transform().root()->gameObject());
  CarryLevelWithScenes();
}

// Every scene change the server makes (and the scene a late joiner is sent to) carries the
// current level, so a client plays, times and records the level the host is on from the
// scene's first frame.
void LevelManager::CarryLevelWithScenes() {
  engine::World& peer = world();
  // Both hooks capture the World rather than this manager and look the instance up on each call,
  // so they hold no pointer to a manager that may be gone. The client must read the level and then
  // the name, in the order written here.
  peer.Get<engine::NetworkServer>().writeSceneData = [&peer](engine::NetworkWriter& writer) {
    engine::NetSerializer<LevelInfo>::Write(writer, Level(peer));
    LevelManager* manager = Instance(peer);
    writer.WriteString(manager ? manager->customLevelName : std::string());
  };
  peer.Get<engine::NetworkClient>().onSceneData = [&peer](engine::NetworkReader& reader) {
    // Scene data with nothing in it leaves the current level and name as they are.
    if (reader.remaining() == 0) return;
    LevelInfo level = engine::NetSerializer<LevelInfo>::Read(reader);
    std::string customName = reader.ReadString().value_or("");
    // Both values are read and put through their limits before either is stored.
    engine::Require(level, engine::Limit<LevelInfo>{}, "a level");
    engine::Require(customName, kCustomLevelNameLimit, "a saved level's name");
    SetLevel(peer, level);
    if (LevelManager* manager = Instance(peer)) manager->customLevelName = customName;
  };
}

void LevelManager::OnSceneLoaded(const engine::Scene& /*scene*/) {
  if (Instance(world()) != this) return;  // a duplicate waiting for its removal
  double now = world().time().time;
  startTime = now;
  finishTime.reset();
  // The times above are reset whether or not an advertisement is due. With adDelay at 30, a scene
  // loaded at 29.9 shows none, while one loaded at 30 may.
  if (now < adDelay || !interstitialAd) return;
  interstitialAd->ShowIfLoaded();
  interstitialAd->LoadInterstitial();
}

}  // namespace vendle
