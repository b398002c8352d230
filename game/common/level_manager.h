#pragma once

#include <optional>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/level_info.h"

namespace engine {
class AdService;
}

namespace vendle {

/// The one scene-independent keeper of the level catalogues and of the level being played.
/// It survives scene loads; a second instance destroys itself at once.
class LevelManager final : public engine::Component {
 public:
  /// The full-screen advertisement offered between levels (a service of the World).
  engine::AdService* interstitialAd = nullptr;
  LevelInfo level;
  std::vector<LevelInfo> levels;
  std::vector<LevelInfo> arenas;
  /// Game-clock time at which the current scene finished loading.
  float startTime = 0;
  /// Game-clock time at which this run reached the end pit; none while it runs.
  std::optional<float> finishTime;
  /// Game-clock time before which no interstitial is shown; each shown one adds 30.
  float adDelay = 0;

  /// The live instance of the current World, or nullptr.
  static LevelManager* Instance(engine::World& world);
  static LevelManager* Instance();

  /// The current level (empty without an instance).
  static LevelInfo Level();
  static void SetLevel(engine::World& world, const LevelInfo& info);
  static void SetLevel(const LevelInfo& info);
  /// The catalogues themselves (empty lists without an instance).
  static std::vector<LevelInfo>& Levels();
  static std::vector<LevelInfo>& Arenas();
  /// Index of the current level in `levels` by full equality, -1 when absent.
  static int LevelIndex();
  static bool HasLevelOffset(int offset);
  /// levels[LevelIndex() + offset]; check HasLevelOffset first.
  static LevelInfo GetLevelOffset(int offset);
  /// Makes `info` the current level and moves the whole session to its scene. Host only.
  static void ServerLoadLevel(engine::World& world, const LevelInfo& info);
  static void ServerLoadLevel(const LevelInfo& info);
  /// The preference key of a catalogue level's best time: "lvl" + index.
  static std::string BestTimeKey(int index);

  /// Pushes the next interstitial 30 seconds further away; wired to the interstitial's
  /// shown-notification.
  void AdShown();

  void Awake() override;
  void OnSceneLoaded(const engine::Scene& scene) override;
};

}  // namespace vendle
