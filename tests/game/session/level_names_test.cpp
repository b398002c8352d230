/*
 * Looks up levels by what a person might type and checks both the entry found and the list of
 * names offered. The catalogue comes from the level manager, which must exist in the world before
 * the first lookup.
 */
#include "game/session/level_names.h"

#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

TEST(LevelNames, ScenesCaptionsAndDisplayNamesInAnyCase) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::EnsureLevelManager(world);
  struct Case {
    const char* typed;
    const char* found;  // nullptr: nothing
  };
  // Numbers count from one, and a name must match whole: "gaps" finds the level, "Gap" does not.
  for (Case c : {Case{"Levels/Gaps", content::kGapsLevel}, Case{"gaps", content::kGapsLevel},
                 Case{"#02", content::kGapsLevel}, Case{"First Steps", content::kFirstStepsLevel},
                 Case{"FIRST STEPS", content::kFirstStepsLevel}, Case{"#01", content::kFirstStepsLevel},
                 Case{"weapons range", content::kWeaponsRange},
                 Case{"Team Sandbox", content::kTeamArena}, Case{"", content::kSandboxArena},
                 Case{"#03", content::kOpenDoorsLevel}, Case{"Menu", nullptr},
                 Case{"#99", nullptr}, Case{"Gap", nullptr}}) {
    std::optional<vendle::LevelInfo> found = vendle::FindCatalogueEntry(world, c.typed);
    // Stops the test on a mismatch, so c.found is not null where the names are compared below.
    ASSERT_EQ(found.has_value(), c.found != nullptr) << c.typed;
    if (found) {
      EXPECT_EQ(found->name, c.found) << c.typed;
    }
  }
  std::string names = vendle::CatalogueNames(world);
  // A numbered level is listed by scene, number and display name, in that order.
  for (const char* listed : {"'Levels/Gaps', '#02', 'Gaps'", "'Weapons Range'", "'Team Sandbox'"}) {
    EXPECT_NE(names.find(listed), std::string::npos) << names;
  }
}

}  // namespace
