/*
 * Builds the level banner in a quiet world and steps the clock by hand to see it hold, fade and
 * vanish. One test takes the banner the content code builds for a chosen level, the other a bare
 * component under a stopped clock. The level has to be set before the banner is built, and time
 * moves only through the world's ticks.
 */
#include "game/session/level_banner.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "content/ui/level_banner_panel.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "tests/support/quiet_world.h"

namespace {

struct Case {
  vendle::LevelInfo level;
  const char* caption;
  const char* title;
};

// The banner of the game's own build, shown as `level` starts.
TEST(LevelBanner, NamesTheLevelForItsFirstSecondsThenFadesAway) {
  for (const Case& c : {Case{{content::kOpenDoorsLevel, false, false}, "Level 3", "Open Doors"},
                        Case{{content::kFirstStepsLevel, false, false}, "Level 1", "First Steps"},
                        Case{{content::kWorkshop, false, false}, "", "Workshop"}}) {
    SCOPED_TRACE(c.level.name);
    engine::World world(testing_support::Quiet());
    engine::World::Scope scope(world);
    content::Install(world);
    content::EnsureLevelManager(world);
    vendle::LevelManager::SetLevel(world, c.level);
    world.Build([&] { content::BuildLevelBanner(world); });
    auto* banner = world.FindObjectOfType<vendle::LevelBanner>();
    ASSERT_NE(banner, nullptr);
    // Read before the first tick, so the later checks are relative to the colour the banner was
    // built with.
    const float opaque = banner->title->color.a;

    for (int frame = 0; frame < 30; ++frame) world.Tick(1.0f / 60);  // half a second in
    EXPECT_EQ(banner->caption->text, c.caption);
    EXPECT_EQ(banner->title->text, c.title);
    EXPECT_TRUE(banner->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(banner->title->color.a, opaque);

    // Counted from the world's start, which is also the banner's, because it is built before the
    // first tick. An even fade stands near half its opacity here, and the bounds of 0.3 and 0.7
    // leave room for the frame step.
    const double fadeMiddle = banner->holdSeconds + banner->fadeSeconds / 2;
    while (world.time().time < fadeMiddle) world.Tick(1.0f / 60);
    EXPECT_GT(banner->title->color.a, 0.3f * opaque) << "half way through the fade";
    EXPECT_LT(banner->title->color.a, 0.7f * opaque);

    const double gone = banner->holdSeconds + banner->fadeSeconds + 0.1;
    while (world.time().time < gone) world.Tick(1.0f / 60);
    EXPECT_FALSE(banner->gameObject().activeInHierarchy()) << "nothing of it stays on screen";
  }
}

// A paused game (time scale 0) keeps the banner where it was.
TEST(LevelBanner, WaitsWhileTheGameIsPaused) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  world.Build([&] {
    auto& banner = world.CreateObject("Banner").AddComponent<vendle::LevelBanner>();
    banner.holdSeconds = 1;
  });
  world.time().timeScale = 0;
  // Ten seconds of frames against a hold of one second: a banner that counted unscaled frame time
  // would be long gone.
  for (int frame = 0; frame < 600; ++frame) world.Tick(1.0f / 60);
  EXPECT_TRUE(world.FindObjectOfType<vendle::LevelBanner>()->gameObject().activeInHierarchy());
}

}  // namespace
