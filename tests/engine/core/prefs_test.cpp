#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/data_folder.h"
#include "engine/core/world.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::World;
using testing_support::TempFolder;

engine::WorldSettings In(const TempFolder& folder) {
  engine::WorldSettings settings;
  settings.dataFolder = folder.path();
  settings.echoLog = false;
  return settings;
}

TEST(Prefs, ValuesSurviveARestart) {
  TempFolder folder;
  {
    World world(In(folder));
    world.prefs().SetString("nickname", "Ada \"the\" Fast");
    world.prefs().SetFloat("lvl3", 75.5f);
    world.prefs().SetString("gone", "x");
    world.prefs().DeleteKey("gone");
  }
  World world(In(folder));
  EXPECT_EQ(world.prefs().GetString("nickname"), "Ada \"the\" Fast");
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("lvl3"), 75.5f);
  EXPECT_FALSE(world.prefs().HasKey("gone"));
  EXPECT_EQ(world.prefs().GetString("lvl3", "fallback"), "fallback") << "a float is not text";
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("missing", 9), 9);
}

TEST(Prefs, FileHoldsFloatsAsTheirShortestText) {
  TempFolder folder;
  {
    World world(In(folder));
    world.prefs().SetFloat("lvl0", 0.1f);
    world.prefs().SetString("nickname", "Ada");
  }
  EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json").value_or(""),
            "{\"lvl0\":0.1,\"nickname\":\"Ada\"}");
  World world(In(folder));
  EXPECT_EQ(world.prefs().GetFloat("lvl0"), 0.1f);
}

TEST(Prefs, DamagedFileReadsAsEmptyWithOneWarning) {
  for (const char* damaged : {"{\"nickname\": \"Ad", "[1, 2]", "\xff\xfe garbage", ""}) {
    TempFolder folder;
    std::ofstream(folder.path() / "prefs.json") << damaged;
    World world(In(folder));
    EXPECT_FALSE(world.prefs().HasKey("nickname")) << damaged;
    world.prefs().SetString("nickname", "Bo");
    EXPECT_EQ(world.log().Count(engine::LogLevel::kWarning), 1) << damaged;
    World again(In(folder));
    EXPECT_EQ(again.prefs().GetString("nickname"), "Bo") << "a new write replaces the damage";
  }
}

TEST(DataFolder, AtomicWriteLeavesNoTemporaryFile) {
  TempFolder folder;
  auto file = folder.path() / "Levels" / "My_Level.json";
  ASSERT_TRUE(engine::WriteWholeFileAtomically(file, "{}"));
  ASSERT_TRUE(engine::WriteWholeFileAtomically(file, "{\"a\":1}"));
  EXPECT_EQ(engine::ReadWholeFile(file).value_or(""), "{\"a\":1}");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(engine::WriteWholeFileAtomically(file / "under-a-file", "x"));
}

}  // namespace
