/*
 * Checks the level format and its files without the editor: records to text and back, limits on
 * values, rules for names, and reading and writing on disk. One worked example, kept both as text
 * and as a record, is the basis for many of the tests; they compare with it, cut it short or swap
 * one value. Parsing and file calls report failure through their return value and put the reason
 * into an error string, which the tests search for the place and kind of the fault. Tests that
 * touch the disk work inside a TempFolder.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/data_folder.h"
#include "game/levels/level.h"
#include "game/levels/level_files.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;
using vendle::Level;
using vendle::LevelObject;

// Other tests search this text for pieces such as 2.5, true and "T", or cut it at fixed positions.
// Changing its values, key order or spacing therefore breaks more than the direct comparison.
constexpr const char* kWorkedExample =
    R"({"levelObjects":[{"prefabName":"T","position":{"x":2.5,"y":-1},"scale":{"x":2,"y":1},)"
    R"("rotation":90,"physics":true,"color":{"x":1,"y":0,"z":0,"w":1}}]})";

// The same level as the text above; the two have to be changed together.
Level WorkedExample() {
  return {{{"T", {2.5f, -1}, {2, 1}, 90, true, {1, 0, 0, 1}}}};
}

// Written in binary mode so that the bytes on disk are exactly those of the text. The default text
// is a valid level without objects.
void Touch(const std::filesystem::path& file, const std::string& text = "{\"levelObjects\":[]}") {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(LevelFile, WorkedExampleIsExactlyTheseBytesAndReadsBack) {
  EXPECT_EQ(vendle::SerializeLevel(WorkedExample()), kWorkedExample);
  std::string error;
  // A failed parse gives an empty result, which never equals a level, so this one comparison also
  // covers failure and then prints the reason.
  EXPECT_EQ(vendle::ParseLevel(kWorkedExample, error), WorkedExample()) << error;
  EXPECT_EQ(vendle::SerializeLevel(Level{}), R"({"levelObjects":[]})");
}

TEST(LevelFile, EveryFloatReadsBackAsTheSameFloat) {
  // Picks values that lose digits easily: 3.4028235e38 is the largest finite float and 359.99997
  // the last one below 360. They come back unchanged, so the parser itself applies no size limits.
  LevelObject awkward{"Crate",
                      {0.1f, -1234.5678f},
                      {1e-7f, 3.4028235e38f},
                      359.99997f,
                      false,
                      {0.3f, 1.0f / 3, 0.7f, 0.0001f}};
  std::string error;
  auto back = vendle::ParseLevel(vendle::SerializeLevel({{awkward, awkward}}), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->levelObjects, (std::vector<LevelObject>{awkward, awkward}));
}

TEST(LevelFile, ReaderAcceptsAnyNumberAndIgnoresUnknownKeys) {
  std::string error;
  // The numbers are the worked example in other spellings: 25e-1 is 2.5, 2E0 is 2 and 9.0e1 is 90.
  // The keys version, extra and z are unknown at their three levels and must be skipped.
  auto level = vendle::ParseLevel(
      R"({"version":3,"levelObjects":[{"prefabName":"T","extra":[1,2],"position":{"x":25e-1,"y":-1.0,"z":7},)"
      R"("scale":{"x":2E0,"y":1},"rotation":9.0e1,"physics":true,"color":{"x":1,"y":0,"z":0,"w":1.000}}]})",
      error);
  EXPECT_EQ(level, WorkedExample()) << error;
}

TEST(LevelFile, DamagedFilesFailWithWhatIsWrong) {
  // Most rows damage the worked example in one place, and the reason has to give the path to it,
  // down to the index and the field. 1e39 is a valid number in JSON but above the largest float,
  // about 3.4e38, so it is out of range.
  struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {std::string(kWorkedExample).substr(0, 60), "parse error"},
      {"", "parse error"},
      {"[]", "the document is not an object"},
      {"{}", "levelObjects is missing"},
      {R"({"levelObjects":{}})", "levelObjects is not a list"},
      {R"({"levelObjects":[7]})", "levelObjects[0] is not an object"},
      {R"({"levelObjects":[{"prefabName":"T"}]})", "levelObjects[0].position is missing"},
      {std::string(kWorkedExample).replace(std::string(kWorkedExample).find(",\"y\":-1"), 7, ""),
       "levelObjects[0].position.y is missing"},
      {std::string(kWorkedExample).replace(std::string(kWorkedExample).find("2.5"), 3, "1e39"),
       "levelObjects[0].position.x is out of range"},
      {std::string(kWorkedExample).replace(std::string(kWorkedExample).find("true"), 4, "1"),
       "levelObjects[0].physics is not true or false"},
      {std::string(kWorkedExample).replace(std::string(kWorkedExample).find("\"T\""), 3, "null"),
       "levelObjects[0].prefabName is not text"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(vendle::ParseLevel(c.text, error)) << c.text;
    // Looks for the reason anywhere in the message, so further detail around it is allowed.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(LevelFile, LinksFollowTheObjectsUnderTheirOwnKeyOnlyWhenThereAreAny) {
  Level wired = WorkedExample();
  wired.levelObjects.push_back(wired.levelObjects.front());
  // The fields are target, input and source in that order, so {1, 0, 0} links source object 0 to
  // input 0 of object 1.
  wired.links = {{1, 0, 0}, {0, 1, 1}};
  const std::string text = vendle::SerializeLevel(wired);
  const std::string objectsOnly = vendle::SerializeLevel({wired.levelObjects});
  // Drops the closing brace of the text without links and appends the new key. This proves that
  // links change nothing in the part before them.
  EXPECT_EQ(text, objectsOnly.substr(0, objectsOnly.size() - 1) +
                      R"(,"links":[{"target":1,"input":0,"source":0},)"
                      R"({"target":0,"input":1,"source":1}]})");
  std::string error;
  EXPECT_EQ(vendle::ParseLevel(text, error), wired) << error;

  // A link may name an object the level does not have: the builder refuses that link alone.
  auto far = vendle::ParseLevel(
      R"({"links":[{"source":4e12,"input":1.0,"target":7,"note":"x"}],"levelObjects":[]})", error);
  ASSERT_TRUE(far) << error;
  // 4e12 does not fit into 32 bits and is held at the largest value, 4294967295. 1.0 counts as the
  // whole number 1, the order of the keys does not matter, and target 7 is kept although the level
  // has no objects.
  EXPECT_EQ(far->links, (std::vector<vendle::LevelLink>{{7, 1, 4294967295u}}));

  // Unlike a number that is too large, a negative, fractional or quoted one is refused, and the
  // whole file with it.
  struct Case {
    const char* text;
    const char* reason;
  } damaged[] = {
      {R"({"levelObjects":[],"links":{}})", "links is not a list"},
      {R"({"levelObjects":[],"links":[3]})", "links[0] is not an object"},
      {R"({"levelObjects":[],"links":[{"target":0,"input":0}]})", "links[0].source is missing"},
      {R"({"levelObjects":[],"links":[{"target":-1,"input":0,"source":0}]})",
       "links[0].target is not a whole number of at least 0"},
      {R"({"levelObjects":[],"links":[{"target":0,"input":0.5,"source":0}]})",
       "links[0].input is not a whole number"},
      {R"({"levelObjects":[],"links":[{"target":0,"input":0,"source":"0"}]})",
       "links[0].source is not a whole number"},
  };
  for (const Case& c : damaged) {
    EXPECT_FALSE(vendle::ParseLevel(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(LevelFile, TooManyObjectsAreRefusedAndAbsurdValuesBroughtWithinLimits) {
  const std::string example(kWorkedExample);
  // The opening of the text up to the bracket takes 17 characters and the closing "]}" takes 2, so
  // dropping 19 in all leaves the one object.
  const std::string entry = example.substr(17, example.size() - 19);  // the one object
  std::string many = "{\"levelObjects\":[" + entry;
  // One entry is already there, so the loop ends at one more than the limit, the smallest count
  // that must fail.
  for (size_t i = 0; i < vendle::kMaxLevelObjects; ++i) many += "," + entry;
  std::string error;
  EXPECT_FALSE(vendle::ParseLevel(many + "]}", error));
  EXPECT_NE(error.find("at most 20000"), std::string::npos) << error;

  // The scale of 0 becomes the smallest positive size, while -1e9 keeps its sign and is cut to the
  // largest. The rotation of -30 wraps to 330, and colour parts are held between 0 and 1.
  LevelObject absurd{"T", {3e38f, -1e20f}, {0, -1e9f}, -30, true, {2, -1, 0.5f, 7}};
  LevelObject limited = vendle::WithinLevelLimits(absurd);
  EXPECT_EQ(limited.position,
            (engine::Vec2{vendle::kMaxLevelCoordinate, -vendle::kMaxLevelCoordinate}));
  EXPECT_EQ(limited.scale, (engine::Vec2{vendle::kMinLevelScale, -vendle::kMaxLevelScale}));
  EXPECT_EQ(limited.rotation, 330);
  EXPECT_EQ(limited.color, (engine::Color{1, 0, 0.5f, 1}));
}

TEST(LevelFile, NamesListingAndDisplayNames) {
  // Typing "a.json" gets a second extension, and the display name removes both. The match is
  // case-sensitive, so "level.JSON" keeps its ending. Each space turns into one underscore, so two
  // spaces give two.
  struct Case {
    const char* typed;
    const char* file;
    const char* shown;
  } cases[] = {
      {"my first level", "my_first_level.json", "my_first_level"},
      {"a.json", "a.json.json", "a"},
      {"Grüße  2", "Grüße__2.json", "Grüße__2"},
      {"level.JSON", "level.JSON.json", "level.JSON"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    EXPECT_EQ(vendle::LevelFileName(c.typed), c.file);
    Touch(folder.path() / vendle::LevelFileName(c.typed));
  }
  // These three must not be listed: an extension in capitals, another extension, and a folder
  // whose name looks like a level file.
  Touch(folder.path() / "level.JSON");
  Touch(folder.path() / "notes.txt");
  std::filesystem::create_directory(folder.path() / "folder.json");
  std::vector<std::string> shown;
  for (const auto& file : vendle::ListSavedLevels(folder.path())) {
    shown.push_back(vendle::LevelDisplayName(file.string()));
  }
  // The order goes by the bytes of the names, so the capital G comes before the small a.
  EXPECT_EQ(shown, (std::vector<std::string>{"Grüße__2", "a", "level.JSON", "my_first_level"}));
  // A folder that does not exist counts as an empty one and raises no error.
  EXPECT_TRUE(vendle::ListSavedLevels(folder.path() / "missing").empty());
}

TEST(LevelFile, PathLikeNamesAreRefused) {
  for (const char* refused :
       {"", "../x", "a/b", "a\\b", "..", "x..y", ".hidden", "tab\there", "bell\x07"}) {
    EXPECT_TRUE(vendle::RefusedLevelName(refused)) << refused;
  }
  // The length is given because a plain literal would end at the zero byte and leave only "nul".
  EXPECT_TRUE(vendle::RefusedLevelName(std::string("nul\0byte", 8)));
  // Single dots, spaces, brackets and letters beyond ASCII are allowed; only the patterns above
  // are refused.
  for (const char* fine : {"my level", "a.json", "x.y", "Grüße", "level-2 (final)"}) {
    EXPECT_FALSE(vendle::RefusedLevelName(fine)) << fine;
  }
}

TEST(LevelFile, FailedSaveKeepsTheEarlierFile) {
  TempFolder folder;
  // The test does not create the Levels folder, so the first write has to.
  auto file = folder.path() / "Levels" / "mine.json";
  std::string error;
  ASSERT_TRUE(vendle::WriteLevelFile(file, WorkedExample(), error)) << error;
  {
    testing_support::UnwritableFile blocked(file);
    // Tries to write a different, empty level, so a write that got through would show in the text
    // compared at the end.
    EXPECT_FALSE(vendle::WriteLevelFile(file, Level{}, error));
  }
  EXPECT_NE(error.find("mine.json: "), std::string::npos) << "names the file and why: " << error;
  {
    testing_support::FileSizeLimit diskFull(64);  // the write stops part-way
    EXPECT_FALSE(vendle::WriteLevelFile(file, WorkedExample(), error));
  }
  EXPECT_NE(error.find("mine.json: File too large"), std::string::npos) << error;
  EXPECT_EQ(testing_support::FileText(file), kWorkedExample);
  EXPECT_EQ(vendle::ListSavedLevels(file.parent_path()).size(), 1u) << "no temporary file is left";
}

TEST(LevelFile, ReadErrorsNameTheFile) {
  TempFolder folder;
  Touch(folder.path() / "broken.json", "{\"levelObjects\":[{");
  std::string error;
  EXPECT_FALSE(vendle::ReadLevelFile(folder.path() / "broken.json", error));
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_FALSE(vendle::ReadLevelFile(folder.path() / "absent.json", error));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
  // A pipe (an autosave someone replaced) is refused at once instead of waited on.
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.json").c_str(), 0600), 0);
  // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
  // Without the check on the file type the test would hang instead of failing.
  EXPECT_FALSE(vendle::ReadLevelFile(folder.path() / "pipe.json", error));
  EXPECT_NE(error.find("pipe.json: it is not a regular file"), std::string::npos) << error;
}

}  // namespace
