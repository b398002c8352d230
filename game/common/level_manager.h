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
  /// The display name of the saved level being played, empty for a catalogue level. It goes
  /// with every scene change, so a client's lobby shows it too.
  std::string customLevelName;
  std::vector<LevelInfo> levels;
  std::vector<LevelInfo> arenas;
  /// Game-clock time at which the current scene finished loading.
  double startTime = 0;
  /// Game-clock time at which this run reached the end pit; none while it runs.
  std::optional<double> finishTime;
  /// Game-clock time before which no interstitial is shown; each shown one adds 30.
  double adDelay = 0;

  /// The live instance of the World, or nullptr.
  static LevelManager* Instance(engine::World& world);

  /// The current level (empty without an instance).
  static LevelInfo Level(engine::World& world);
  static void SetLevel(engine::World& world, const LevelInfo& info);
  /// The catalogues themselves (empty lists without an instance).
  static std::vector<LevelInfo>& Levels(engine::World& world);
  static std::vector<LevelInfo>& Arenas(engine::World& world);
  /// Index of the current level in `levels` by full equality, -1 when absent.
  static int LevelIndex(engine::World& world);
  static bool HasLevelOffset(engine::World& world, int offset);
  /// levels[LevelIndex() + offset]; check HasLevelOffset first.
  static LevelInfo GetLevelOffset(engine::World& world, int offset);
  /// Makes `info` the current level and moves the whole session to its scene. Host only.
  static void ServerLoadLevel(engine::World& world, const LevelInfo& info);
  /// The preference key of a catalogue level's best time: "lvl" + index.
  static std::string BestTimeKey(int index);

  /// Pushes the next interstitial 30 seconds further away; wired to the interstitial's
  /// shown-notification.
  void AdShown();

  void Awake() override;
  void OnSceneLoaded(const engine::Scene& scene) override;

 private:
  void CarryLevelWithScenes();
};

}  // namespace vendle
