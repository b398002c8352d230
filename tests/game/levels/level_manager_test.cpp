/*
 * Checks the level manager's static queries against a catalogue of three levels and one arena, and
 * its life as a single instance across scene loads. The queries take no manager argument, so a
 * test that needs a catalogue first makes a ManagerWorld, whose scene builds the manager. The
 * current level is then chosen with SetLevel before an offset is asked for. One test makes a bare
 * World instead, to pin the answers given when there is no manager.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/levels/level_manager.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::World;
using vendle::LevelInfo;
using testing_support::Quiet;
using vendle::LevelManager;

const LevelInfo kA{"Level A", false, false};
const LevelInfo kB{"Level B", false, true};
const LevelInfo kC{"Level C", false, false};
const LevelInfo kArena{"Arenas/Arena - Pit", true, false};

// A World whose first scene makes the manager (as the game's scenes do) with [A, B, C].
struct ManagerWorld {
  World world{Quiet()};
  // Declared after the world, so it is made from a finished world and is gone before that world is
  // destroyed.
  World::Scope scope{world};
  ManagerWorld() {
    auto build = [](World& w) {
      // Both scenes share this builder, so without the early return a second load would make
      // another manager.
      if (LevelManager::Instance()) return;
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

TEST(LevelManager, LevelOffsetsFollowTheCatalogue) {
  ManagerWorld m;
  struct Case {
    LevelInfo current;
    int offset;
    bool has;
    LevelInfo found;
  };
  // Offsets count from the current level's index in [A, B, C]: C + 1 is 3, past the end. An entry
  // outside the list counts as index -1, so the arena + 1 gives A. The last case has B's name but
  // another flag, so it is not B and also leads to A.
  for (const Case& c : {Case{kB, 1, true, kC}, Case{kB, -1, true, kA}, Case{kC, 1, false, {}},
                        Case{kA, -1, false, {}}, Case{kA, 2, true, kC},
                        Case{kArena, 1, true, kA}, Case{kArena, -1, false, {}},
                        Case{LevelInfo{"Level B", true, true}, 1, true, kA}}) {
    LevelManager::SetLevel(c.current);
    EXPECT_EQ(LevelManager::HasLevelOffset(c.offset), c.has) << c.current.name << c.offset;
    if (c.has) {
      EXPECT_EQ(LevelManager::GetLevelOffset(c.offset), c.found) << c.current.name;
    }
  }
}

TEST(LevelManager, EmptyCatalogueAndMissingInstanceHaveNoOffsets) {
  World world(Quiet());
  World::Scope scope(world);
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  EXPECT_FALSE(LevelManager::HasLevelOffset(1));
  EXPECT_EQ(LevelManager::Level(), LevelInfo{});
  EXPECT_TRUE(LevelManager::Levels().empty());
  EXPECT_EQ(LevelManager::LevelIndex(), -1);
}

TEST(LevelManager, BestTimeKeys) {
  EXPECT_EQ(LevelManager::BestTimeKey(0), "lvl0");
  EXPECT_EQ(LevelManager::BestTimeKey(2), "lvl2");
  EXPECT_EQ(LevelManager::BestTimeKey(13), "lvl13");
}

TEST(LevelManager, OneInstanceSurvivesSceneLoadsAndStampsEachLoad) {
  ManagerWorld m;
  LevelManager* first = LevelManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->startTime, 0);  // loads happen before the frame advances the clock

  // A scene that makes its own manager regardless: the newcomer removes itself.
  m.world.scenes().Register("Careless", [](World& w) {
    w.CreateObject("LevelManager").AddComponent<LevelManager>();
  });
  for (int i = 0; i < 30; ++i) m.world.Tick(0.1f);
  m.world.scenes().LoadScene("Careless");
  // The clock stands at 0.02 + 30 × 0.1 = 3.02 s when this load happens, which the tolerance on
  // startTime allows for.
  m.world.Tick(0.02f);
  m.world.Tick(0.02f);
  EXPECT_EQ(LevelManager::Instance(), first);
  EXPECT_EQ(m.world.FindObjectsOfType<LevelManager>().size(), 1u);
  EXPECT_NEAR(first->startTime, 3.0f, 0.05f);
  // The newcomer was given no levels, so three entries show that the first manager kept its own
  // list.
  EXPECT_EQ(first->levels.size(), 3u);
}

}  // namespace
