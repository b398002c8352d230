/*
 * Checks that the level catalogue and the registered scenes agree, and that moving between scenes
 * never doubles the objects that outlive them. Each world gets its content installed, loads a
 * scene and ticks once before the level manager or its lists are read. One test walks a chain of
 * scenes from several starting points; the other looks up level names and build indices.
 */
#include "content/levels/level_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "engine/core/world.h"
#include "game/common/level_manager.h"
#include "game/session/vendle_network_manager.h"
#include "tests/support/quiet_world.h"

namespace {

using vendle::LevelManager;

// Whichever scene comes first, and however often the boot scene comes back, there is one
// level manager and one session object.
TEST(LevelCatalogue, OneManagerFromTheFirstSceneOnWhicheverItIs) {
  for (const char* first : {content::kBootScene, "Sandbox", "Figure Lab", content::kSandboxArena}) {
    // A new world for each starting scene, so the manager has to come into being from that scene
    // alone.
    engine::World world(testing_support::Quiet());
    engine::World::Scope scope(world);
    content::Install(world);
    world.scenes().LoadScene(first);
    world.Tick(0.02f);
    LevelManager* manager = LevelManager::Instance(world);
    // Stops here on null, as the comparisons below would also hold if the manager stayed null
    // throughout.
    ASSERT_NE(manager, nullptr) << first;
    for (const char* next : {content::kSandboxArena, content::kBootScene, content::kMenuScene,
                             content::kBootScene, content::kLobbyScene, "Sandbox"}) {
      world.scenes().LoadScene(next);
      for (int frame = 0; frame < 3; ++frame) world.Tick(0.02f);
      EXPECT_EQ(LevelManager::Instance(world), manager) << first << " then " << next;
      // The same instance could be returned while a second manager exists, so they are counted
      // too.
      EXPECT_EQ(world.FindObjectsOfType<LevelManager>().size(), 1u);
      // At most one, since a scene may be reached without any session object.
      EXPECT_LE(world.FindObjectsOfType<vendle::VendleNetworkManager>().size(), 1u)
          << first << " then " << next;
    }
    const auto& arenas = LevelManager::Arenas(world);
    ASSERT_FALSE(arenas.empty());
    // The sandbox arena must come first; the workshop may stand anywhere in the list.
    EXPECT_EQ(arenas[0], (vendle::LevelInfo{content::kSandboxArena, false, false}));
    EXPECT_NE(std::find(arenas.begin(), arenas.end(),
                        vendle::LevelInfo{content::kWorkshop, false, false}),
              arenas.end());
    // Every arena of the catalogue can be loaded.
    for (const vendle::LevelInfo& arena : arenas) {
      // Kept in a local so that begin and end belong to the same container.
      auto scenes = world.scenes().scenes();
      EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(), [&](const auto& scene) {
        return scene.name == arena.name;
      })) << arena.name;
    }
  }
}

TEST(LevelCatalogue, EveryLevelAndBuildIndexIsARegisteredScene) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  world.scenes().LoadScene(content::kBootScene);
  world.Tick(0.02f);
  for (const vendle::LevelInfo& level : LevelManager::Levels(world)) {
    EXPECT_TRUE(world.scenes().Has(level.name)) << level.name;
  }
  // Only the presence of a scene at indices 0 to 2 is checked, not which scene it is.
  EXPECT_TRUE(world.scenes().FindByIndex(0).has_value());
  EXPECT_TRUE(world.scenes().FindByIndex(1).has_value());
  EXPECT_TRUE(world.scenes().FindByIndex(2).has_value());
}

}  // namespace
