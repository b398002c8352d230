/*
 * Writes level files into temporary folders and checks what the reader and the selector make of
 * them. The reader tests call ReadSavedLevels directly and look at names, parsed levels and
 * problems. The selector test puts the files into a world's own levels folder first and then
 * builds the component, which turns them into list entries. A damaged file stays visible in both,
 * with its reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/ui/menu_items.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/levels/level_files.h"
#include "game/session/level_selector.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace {

using vendle::SavedLevel;

// An empty object list is enough to count as a level.
const char* kGoodLevel = R"({"levelObjects":[]})";

// Creates the parent folders first, so callers may name a subfolder that does not exist yet.
// Binary mode keeps the bytes as given, and the temporary stream closes at the end of its
// statement, so the file is complete on return.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Names(const std::vector<SavedLevel>& levels) {
  std::vector<std::string> names;
  for (const SavedLevel& level : levels) names.push_back(level.name);
  return names;
}

TEST(SavedLevels, OnlyJsonFilesDirectlyInTheFolderAreListed) {
  testing_support::TempFolder folder;
  Write(folder.path() / "a.json", kGoodLevel);
  Write(folder.path() / "b.txt", kGoodLevel);
  Write(folder.path() / "c.JSON", kGoodLevel);
  Write(folder.path() / "inner" / "d.json", kGoodLevel);
  std::vector<SavedLevel> levels = vendle::ReadSavedLevels(folder.path());
  // The ending is matched by case, so c.JSON is left out, and so is inner/d.json one folder down.
  // The name loses its ending: a.json becomes "a".
  EXPECT_EQ(Names(levels), (std::vector<std::string>{"a"}));
  ASSERT_TRUE(levels[0].level);
  EXPECT_EQ(levels[0].text, kGoodLevel);
  EXPECT_TRUE(levels[0].problem.empty());
}

TEST(SavedLevels, AMissingFolderListsNothing) {
  testing_support::TempFolder folder;
  EXPECT_TRUE(vendle::ReadSavedLevels(folder.path() / "Levels").empty());
}

TEST(SavedLevels, DamagedFilesAreListedWithTheirProblemAmongTheGoodOnes) {
  testing_support::TempFolder folder;
  struct Case {
    const char* file;
    // A std::string, since zero.json consists of NUL bytes, at which a plain C string would end.
    std::string text;
    const char* problem;  // empty: a good level
  };
  // Kept in file name order, because result i is compared with case i below; a new case has to go
  // where its name sorts. In nested.json the object list itself is good, and the 100 nested arrays
  // under another key cause the refusal.
  const Case cases[] = {
      {"good.json", kGoodLevel, ""},
      {"half.json", R"({"levelObjects":[{"prefabName":"Block")", "Not a level"},
      {"nested.json",
       R"({"levelObjects":[],"x":)" + std::string(100, '[') + std::string(100, ']') + "}",
       "nested deeper"},
      {"no_list.json", R"({"levels":[]})", "levelObjects is missing"},
      {"zero.json", std::string("\0\0\0", 3), "Not a level"},
      {"zz_last.json", kGoodLevel, ""},
  };
  for (const Case& c : cases) Write(folder.path() / c.file, c.text);
  std::filesystem::create_directories(folder.path() / "folder.json");  // not a file: not listed
  std::vector<SavedLevel> levels = vendle::ReadSavedLevels(folder.path());
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(levels.size(), std::size(cases));
  for (size_t i = 0; i < levels.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(levels[i].file.filename(), c.file);
    EXPECT_EQ(levels[i].level.has_value(), std::string(c.problem).empty()) << c.file;
    EXPECT_NE(levels[i].problem.find(c.problem), std::string::npos) << c.file << ": " << levels[i].problem;
  }
}

// The selector on its own: an entry per saved level, greyed without Play for a damaged one.
TEST(LevelSelector, FillsItsListOnceAndGreysWhatCannotBePlayed) {
  testing_support::TempFolder data;
  engine::WorldSettings settings = testing_support::Quiet();
  settings.dataFolder = data.path();
  engine::World world(settings);
  engine::World::Scope scope(world);
  content::Install(world);
  Write(vendle::LevelsFolder(world) / "a.json", kGoodLevel);
  Write(vendle::LevelsFolder(world) / "b.json", "not json");
  vendle::LevelSelector* selector = nullptr;
  engine::GameObject* list = nullptr;
  // The files are already on disk here: the entries are expected as soon as Build returns, without
  // a tick. The prefab and the list are set inside Build, along with the component's creation, for
  // the same reason.
  world.Build([&] {
    list = &world.CreateObject("List");
    selector = &world.CreateObject("Selector").AddComponent<vendle::LevelSelector>();
    selector->levelSelectorBtnPrefab = world.resources().Load(content::kSavedLevelItemPrefab);
    selector->levelList = &list->transform();
  });
  EXPECT_EQ(vendle::LevelSelector::Instance(world), selector);
  std::vector<vendle::ButtonSelectLevel*> entries =
      list->GetComponentsInChildren<vendle::ButtonSelectLevel>(true);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->label->text, "a");
  EXPECT_TRUE(entries[0]->play->interactable);
  EXPECT_EQ(entries[1]->label->text, "b");
  EXPECT_FALSE(entries[1]->play->interactable);
  EXPECT_FALSE(entries[1]->edit->interactable);
  EXPECT_NE(entries[1]->reason->text.find("Not a level"), std::string::npos);
}

}  // namespace
