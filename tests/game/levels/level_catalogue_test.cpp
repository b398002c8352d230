#include "content/levels/level_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/content.h"
#include "engine/core/world.h"
#include "game/levels/level_manager.h"
#include "tests/support/quiet_world.h"

namespace {

using vendle::LevelManager;

TEST(LevelCatalogue, OneManagerFromTheFirstSceneOnWhicheverItIs) {
  for (const char* first : {"Sandbox", "Figure Lab", content::kSandboxArena}) {
    engine::World world(testing_support::Quiet());
    engine::World::Scope scope(world);
    content::Install(world);
    world.scenes().LoadScene(first);
    world.Tick(0.02f);
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr) << first;
    for (const char* next : {content::kSandboxArena, "Sandbox", content::kSandboxArena}) {
      world.scenes().LoadScene(next);
      world.Tick(0.02f);
      EXPECT_EQ(LevelManager::Instance(), manager) << first << " then " << next;
      EXPECT_EQ(world.FindObjectsOfType<LevelManager>().size(), 1u);
    }
    const auto& arenas = LevelManager::Arenas();
    ASSERT_FALSE(arenas.empty());
    EXPECT_EQ(arenas[0], (vendle::LevelInfo{content::kSandboxArena, false, false}));
    EXPECT_NE(std::find(arenas.begin(), arenas.end(),
                        vendle::LevelInfo{content::kWorkshop, false, false}),
              arenas.end());
    // Every arena of the catalogue can be loaded.
    for (const vendle::LevelInfo& arena : arenas) {
      auto scenes = world.scenes().scenes();
      EXPECT_TRUE(std::any_of(scenes.begin(), scenes.end(), [&](const auto& scene) {
        return scene.name == arena.name;
      })) << arena.name;
    }
  }
}

}  // namespace
