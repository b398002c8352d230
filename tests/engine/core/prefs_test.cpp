/*
 * Checks that preferences last from one World to the next, that a damaged or unsuitable prefs.json
 * reads as empty with one warning, and that whole-file writes either succeed or leave the old file
 * alone. A TempFolder serves as the data folder, and a World opened on it reads what an earlier
 * one wrote. Several tests close the first World in a block before opening the second or reading
 * the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/core/data_folder.h"
#include "engine/core/world.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::World;
using testing_support::TempFolder;

// Places a World's data in the given folder; Worlds made from the same folder share their
// prefs.json.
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
  // Compared as exact text, so 0.1f must not be written out as 0.10000000149.
  EXPECT_EQ(testing_support::FileText(folder.path() / "prefs.json"),
            "{\"lvl0\":0.1,\"nickname\":\"Ada\"}");
  World world(In(folder));
  // Compared without tolerance: the short text must give back the same float.
  EXPECT_EQ(world.prefs().GetFloat("lvl0"), 0.1f);
}

TEST(Prefs, DamagedFileReadsAsEmptyWithOneWarning) {
  // Text cut off part-way, valid JSON that is not an object, bytes that are not UTF-8, and an
  // empty file.
  for (const char* damaged : {"{\"nickname\": \"Ad", "[1, 2]", "\xff\xfe garbage", ""}) {
    TempFolder folder;
    std::ofstream(folder.path() / "prefs.json") << damaged;
    World world(In(folder));
    EXPECT_FALSE(world.prefs().HasKey("nickname")) << damaged;
    world.prefs().SetString("nickname", "Bo");
    EXPECT_EQ(world.log().Count(engine::LogLevel::kWarning), 1) << damaged;
    // Opened while the first World is still alive, so the write must have reached the disk without
    // waiting for that World to end.
    World again(In(folder));
    EXPECT_EQ(again.prefs().GetString("nickname"), "Bo") << "a new write replaces the damage";
  }
}

TEST(DataFolder, AtomicWriteLeavesNoTemporaryFile) {
  TempFolder folder;
  // Levels does not exist yet, so the first write has to create it; the second replaces an
  // existing file.
  auto file = folder.path() / "Levels" / "My_Level.json";
  std::string error;
  ASSERT_TRUE(engine::WriteWholeFileAtomically(file, "{}", error));
  ASSERT_TRUE(engine::WriteWholeFileAtomically(file, "{\"a\":1}", error));
  EXPECT_EQ(testing_support::FileText(file), "{\"a\":1}");
  // A temporary file left beside the target would raise this count to 2.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A write that fails says why and leaves the earlier file as it was, byte for byte: a disk
// that fills part-way (a file size limit stops the write after 4 KiB), a folder that is a
// file, a folder that cannot be written.
TEST(DataFolder, AFailedWriteSaysWhyAndKeepsTheEarlierFile) {
  TempFolder folder;
  const auto file = folder.path() / "Levels" / "mine.json";
  const std::string earlier = "{\"earlier\":true}";
  std::string error;
  ASSERT_TRUE(engine::WriteWholeFileAtomically(file, earlier, error)) << error;
  const std::string large(64 * 1024, 'x');
  {
    // The block confines the limit to this one write, apart from the comparison and the writes
    // after it.
    testing_support::FileSizeLimit full(4096);
    EXPECT_FALSE(engine::WriteWholeFileAtomically(file, large, error));
    EXPECT_EQ(error, "File too large");
  }
  EXPECT_EQ(testing_support::FileText(file), earlier);
  EXPECT_FALSE(engine::WriteWholeFileAtomically(file / "under-a-file", "x", error));
  EXPECT_EQ(error, "Not a directory");
  {
    testing_support::UnwritableFile blocked(file);
    EXPECT_FALSE(engine::WriteWholeFileAtomically(file, large, error));
    // Here it is enough that some reason is given; its wording is left open, unlike the two above.
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(testing_support::FileText(file), earlier);
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(file.parent_path())) files += entry.exists();
  EXPECT_EQ(files, 1) << "no temporary file is left";
}

// A damaged file is not lost: it is kept as prefs.json.bad, and said once.
TEST(Prefs, ADamagedFileIsKeptAsideAndSaidOnce) {
  TempFolder folder;
  const std::string damaged = "{\"nickname\": \"Ad";
  std::ofstream(folder.path() / "prefs.json") << damaged;
  {
    World world(In(folder));
    EXPECT_FALSE(world.prefs().HasKey("nickname"));
    world.prefs().SetString("nickname", "Bo");
    // The refused read and the write after it have both happened by now, and they share one
    // warning.
    EXPECT_EQ(world.log().Count(engine::LogLevel::kWarning), 1);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::kWarning, "prefs.json.bad"));
  }
  EXPECT_EQ(testing_support::FileText(folder.path() / "prefs.json.bad"), damaged);
  World again(In(folder));
  EXPECT_EQ(again.prefs().GetString("nickname"), "Bo");
  // The first World left a readable prefs.json, so the second has nothing to warn about.
  EXPECT_EQ(again.log().Count(engine::LogLevel::kWarning), 0);
}

// What is no plain file of a sensible size is refused without reading it: a pipe would
// wait for a writer forever, a link to /dev/zero never ends, a huge file would be held whole.
TEST(Prefs, APipeADeviceOrAHugeFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    // Makes the unsuitable file at the given path. It returns void, as ASSERT_EQ inside it
    // requires; a failed ASSERT_EQ leaves this function but not the test.
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link to /dev/zero",
       [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }},
      {"a 200 MB file",
       [](const auto& file) {
         std::ofstream(file) << "{}";
         std::filesystem::resize_file(file, 200u << 20);  // sparse: no disk is used
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    test.make(folder.path() / "prefs.json");
    World world(In(folder));
    EXPECT_FALSE(world.prefs().HasKey("nickname"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::kWarning), 1);
    world.prefs().SetString("nickname", "Bo");
    // A second World would refuse the pipe, link or huge file again, so reading "Bo" back shows
    // that SetString put a plain file in its place.
    EXPECT_EQ(World(In(folder)).prefs().GetString("nickname"), "Bo");
  }
}

}  // namespace
