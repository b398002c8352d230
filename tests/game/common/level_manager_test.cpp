/*
 * Checks the level catalogue, its wire form and the manager that lives on across scene loads.
 * ManagerWorld builds a world whose scenes create one LevelManager, and the tests then set levels,
 * load scenes and tick the clock. A requested load takes place in the next Tick, before that tick
 * moves the clock, and the expected start times and ad counts depend on this. The static
 * LevelManager calls take the world and also have to answer when it holds no manager.
 */
#include "game/common/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "game/common/level_info_wire.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::World;
using testing_support::Quiet;
using vendle::LevelInfo;
using vendle::LevelManager;

// The catalogue in its order, which is what level offsets count along. kArena goes into the
// separate arenas list and so has no index among the levels.
const LevelInfo kA{"Level A", false, false};
const LevelInfo kB{"Level B", false, true};
const LevelInfo kC{"Level C", false, false};
const LevelInfo kArena{"Arenas/Arena - Pit", true, false};

// A World whose first scene makes the manager (as the game's scenes do) with [A, B, C].
struct ManagerWorld {
  World world{Quiet()};
  World::Scope scope{world};
  ManagerWorld() {
    auto build = [](World& w) {
      // Both scenes use this builder, but the manager outlives a load, so only the first one makes
      // it.
      if (LevelManager::Instance(w)) return;
      auto& manager = w.CreateObject("LevelManager").AddComponent<LevelManager>();
      manager.levels = {kA, kB, kC};
      manager.arenas = {kArena};
      manager.adDelay = 60;
    };
    world.scenes().Register("Menu", build, 0);
    world.scenes().Register("Level", build, 1);
    world.scenes().LoadScene("Menu");
    world.Tick(0.02f);
  }
};

TEST(LevelInfo, EqualityOverAllThreeFields) {
  EXPECT_EQ(kA, (LevelInfo{"Level A", false, false}));
  EXPECT_NE(kA, (LevelInfo{"Level A", true, false}));
  EXPECT_NE(kA, (LevelInfo{"Level A", false, true}));
  EXPECT_NE(kA, (LevelInfo{"level a", false, false}));
}

TEST(LevelInfo, WireFormIsNameTeamsRestartRespawnAndNothingElse) {
  engine::NetworkWriter writer;
  engine::NetSerializer<LevelInfo>::Write(writer, {"Ab", true, false});
  // The length goes first as two bytes, low byte first, and is stored plus one: "Ab" gives 3, 0.
  // Each flag takes one byte.
  EXPECT_EQ(writer.data(), (std::vector<uint8_t>{3, 0, 'A', 'b', 1, 0}));

  engine::NetworkReader reader(writer.data());
  EXPECT_EQ(engine::NetSerializer<LevelInfo>::Read(reader), (LevelInfo{"Ab", true, false}));
  EXPECT_EQ(reader.remaining(), 0u);

  // One byte short, the second flag is missing: reading must throw rather than make up a value.
  const std::vector<uint8_t> cut = {3, 0, 'A', 'b', 1};
  engine::NetworkReader shortReader(cut);
  EXPECT_THROW(engine::NetSerializer<LevelInfo>::Read(shortReader), engine::NetworkReadError);
}

TEST(LevelManager, LevelOffsetsFollowTheCatalogue) {
  ManagerWorld m;
  struct Case {
    LevelInfo current;
    int offset;
    bool has;
    LevelInfo found;
  };
  // A level that is not in the catalogue has index -1, so offset 1 leads to 0, Level A, and offset
  // -1 to nothing. The last case has B's name but another flag; it is not equal to kB and counts
  // as unknown too.
  for (const Case& c :
       {Case{kB, 1, true, kC}, Case{kB, -1, true, kA}, Case{kC, 1, false, {}},
        Case{kA, -1, false, {}}, Case{kA, 2, true, kC}, Case{kArena, 1, true, kA},
        Case{kArena, -1, false, {}}, Case{LevelInfo{"Level B", true, true}, 1, true, kA}}) {
    LevelManager::SetLevel(m.world, c.current);
    EXPECT_EQ(LevelManager::HasLevelOffset(m.world, c.offset), c.has) << c.current.name << c.offset;
    if (c.has) {
      EXPECT_EQ(LevelManager::GetLevelOffset(m.world, c.offset), c.found) << c.current.name;
    }
  }
}

TEST(LevelManager, EmptyCatalogueAndMissingInstanceHaveNoOffsets) {
  World world(Quiet());
  World::Scope scope(world);
  EXPECT_EQ(LevelManager::Instance(world), nullptr);
  EXPECT_FALSE(LevelManager::HasLevelOffset(world, 1));
  EXPECT_EQ(LevelManager::Level(world), LevelInfo{});
  EXPECT_TRUE(LevelManager::Levels(world).empty());
  EXPECT_EQ(LevelManager::LevelIndex(world), -1);
}

TEST(LevelManager, BestTimeKeys) {
  EXPECT_EQ(LevelManager::BestTimeKey(0), "lvl0");
  EXPECT_EQ(LevelManager::BestTimeKey(2), "lvl2");
  EXPECT_EQ(LevelManager::BestTimeKey(13), "lvl13");
}

TEST(LevelManager, OneInstanceSurvivesSceneLoadsAndStampsEachLoad) {
  ManagerWorld m;
  LevelManager* first = LevelManager::Instance(m.world);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->startTime, 0);  // loads happen before the frame advances the clock

  // A scene that makes its own manager regardless: the newcomer removes itself.
  m.world.scenes().Register(
      "Careless", [](World& w) { w.CreateObject("LevelManager").AddComponent<LevelManager>(); });
  for (int i = 0; i < 30; ++i) m.world.Tick(0.1f);
  m.world.scenes().LoadScene("Careless");
  // The first tick does the load; the second leaves the newcomer time to be gone before the count.
  m.world.Tick(0.02f);
  m.world.Tick(0.02f);
  EXPECT_EQ(LevelManager::Instance(m.world), first);
  EXPECT_EQ(m.world.FindObjectsOfType<LevelManager>().size(), 1u);
  // Thirty ticks of 0.1 on top of the 0.02 from ManagerWorld, as the load comes before its own
  // tick is added.
  EXPECT_NEAR(first->startTime, 3.0f, 0.05f);
  EXPECT_EQ(first->levels.size(), 3u);
}

// An interstitial that is always loaded and counts what it is asked to do.
class CountingAds final : public engine::AdService {
 public:
  void Initialize(std::function<void()> done) override { done(); }
  void LoadInterstitial() override { ++loads; }
  bool IsLoaded() const override { return true; }
  void ShowIfLoaded() override {
    ++shows;
    // Reports at once, so AdShown has moved the delay before ShowIfLoaded returns.
    onShown.Invoke();
  }
  int loads = 0;
  int shows = 0;
};

TEST(LevelManager, InterstitialsWaitForAdDelayAndEachShownOnePushesItBy30) {
  ManagerWorld m;
  CountingAds ads;
  LevelManager& manager = *LevelManager::Instance(m.world);
  manager.interstitialAd = &ads;
  ads.onShown.Add(manager, &LevelManager::AdShown);
  auto reload = [&] {
    m.world.scenes().LoadScene("Level");
    // A tick of no length carries out the load and leaves the clock alone.
    m.world.Tick(0);
  };
  // Steps of at most 0.25 s, the last one shortened so that the clock meets the wanted time.
  auto loadAt = [&](double seconds) {
    while (m.world.time().time < seconds) {
      m.world.Tick(static_cast<float>(std::min(0.25, seconds - m.world.time().time)));
    }
    reload();
  };

  loadAt(50);
  EXPECT_EQ(ads.shows, 0);
  EXPECT_EQ(ads.loads, 0);
  EXPECT_FLOAT_EQ(manager.startTime, 50);
  // Reaching the delay exactly is enough. The ad shown moves it from 60 to 90, which is why 89 is
  // too early again.
  loadAt(60);
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(ads.loads, 1);
  EXPECT_FLOAT_EQ(manager.adDelay, 90);
  loadAt(89);
  EXPECT_EQ(ads.shows, 1);
  // Counted from the previous delay, not from now: after a long level every load offers one
  // until the delay has caught up with the clock.
  loadAt(200);
  EXPECT_EQ(ads.shows, 2);
  // The load at 200 moved the delay to 120. Three reloads show an ad and make it 150, 180 and 210;
  // the fourth finds 200 below 210 and shows none.
  for (int i = 0; i < 4; ++i) reload();
  EXPECT_EQ(ads.shows, 5);
  EXPECT_FLOAT_EQ(manager.adDelay, 210);
}

TEST(LevelManager, ServerLoadLevelNeedsARunningServer) {
  ManagerWorld m;
  // No server was started, so the call only logs a warning and the current level stays empty.
  LevelManager::ServerLoadLevel(m.world, kC);
  EXPECT_TRUE(m.world.log().Contains(
      engine::LogLevel::kWarning, "[Server] function 'System.Void LevelManager::ServerLoadLevel"));
  EXPECT_EQ(LevelManager::Level(m.world), LevelInfo{});
}

}  // namespace
