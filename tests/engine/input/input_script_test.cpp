/*
 * Checks the text format for recorded input, from script line to effect on the Input. Parsing
 * turns each line into a timed InputEvent, formatting turns it back, and ApplyInputEvent hands it
 * to an Input, which shows it after the next tick. Most of the tests are about refusal: malformed
 * lines, values out of bounds and unsuitable files must fail with an error that names the line or
 * the path.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

TEST(InputScript, EveryKindOfLineReadsAndWritesBackTheSame) {
  // Formatting must give back the identical text, so these lines have to be in the form the writer
  // uses: three decimals for the time, and no trailing zeros on the coordinates.
  const char* lines[] = {"0.500 key down Return",      "0.600 key up LeftShift",
                         "1.000 mouse move 640 360.5", "1.250 mouse down left 10 20",
                         "1.300 mouse up right 10 20", "2.000 wheel 0 -1",
                         "3.000 text Ada Lovelace"};
  for (const char* line : lines) {
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(line, events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(FormatInputEvent(events[0]), line);
  }
}

TEST(InputScript, CommentsAndBlankLinesAreSkippedAndBadLinesNamed) {
  std::vector<InputEvent> events;
  std::string error;
  // Mixes in a Windows line end, an indented comment and a key name in lower case, all of which
  // must be accepted.
  ASSERT_TRUE(ParseInputScript("# menu walk\n\n0 key down tab\r\n  # more\n0.1 key up Tab\n",
                               events, error));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, Key::kTab);
  EXPECT_EQ(events[1].kind, Kind::kKeyUp);
  // Each line breaks one thing: a time that is no number or is negative, an unknown key, action or
  // button, a missing value, or one too many.
  for (const char* bad :
       {"soon key down A", "1 key down Hyper", "1 key sideways A", "1 mouse down thumb 1 2",
        "1 mouse move 3", "1 text", "-1 key down A", "1 wheel 0 1 2"}) {
    std::vector<InputEvent> none;
    // A good line goes first so that the error has to carry the real line number, counted from 1,
    // and not just that of the first line.
    EXPECT_FALSE(ParseInputScript(std::string("0 key down A\n") + bad, none, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

// Numbers that read as floats but are no place, time or step the game could use.
TEST(InputScript, ValuesBeyondTheirBoundsAreRefused) {
  const std::string longText(kInputScriptTextBytes + 1, 't');
  // NaN needs its own cases because it compares false with any bound, so a plain "greater than the
  // limit" test would let it through. The doubled return at the end is refused, although the
  // single one of a Windows line end is accepted above.
  const std::vector<std::string> lines = {
      "nan key down A",      "inf key down A",          "1e7 key down A",
      "1 mouse move nan 5",  "1 mouse move 5 -inf",     "1 mouse move 1e30 5",
      "1 mouse down left 1 1e6", "1 wheel inf 0",       "1 wheel 0 5000",
      "1 text " + longText,  "1 text bell\a",           "1 text ends in a return\r\r"};
  for (const std::string& bad : lines) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(bad, events, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
  std::vector<InputEvent> events;
  std::string error;
  // Large values that must still pass, so that tightening the bounds too far is noticed as well.
  EXPECT_TRUE(ParseInputScript("999999 mouse move -99999 99999\n1 wheel -1000 1000", events, error))
      << error;
}

TEST(InputScript, AFileIsReadOnlyWhenItIsARegularFileWithinTheCap) {
  testing_support::TempFolder folder;
  const std::filesystem::path script = folder.path() / "walk.txt";
  std::ofstream(script) << "# walk\n0.5 key down Right\n2 key up Right\n";
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ReadInputScriptFile(script, events, error)) << error;
  EXPECT_EQ(events.size(), 2u);

  const std::filesystem::path pipe = folder.path() / "pipe";
  // Opening a pipe for reading normally blocks until someone writes to it, so a reader that opened
  // it without checking would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path large = folder.path() / "large.txt";
  std::ofstream(large) << "0 key down A\n";
  // Grows the file to one byte over the cap without writing that much. Its first line is valid, so
  // the size is the reason to refuse it.
  std::filesystem::resize_file(large, kMaxInputScriptBytes + 1);
  for (const std::filesystem::path& unreadable :
       {pipe, std::filesystem::path("/dev/zero"), large, folder.path(), folder.path() / "none"}) {
    std::vector<InputEvent> none;
    EXPECT_FALSE(ReadInputScriptFile(unreadable, none, error)) << unreadable;
    EXPECT_NE(error.find(unreadable.string()), std::string::npos) << error;
    EXPECT_TRUE(none.empty());
  }
}

TEST(InputScript, EventsReachTheInputWithTheWindowFlipped) {
  World world(testing_support::Quiet());
  Input& input = world.Get<Input>();
  std::vector<InputEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("0 key down A\n0 mouse down left 100 20\n0 text hi", events, error));
  // Scripts count y down from the top of the window and Input counts it up from the bottom, so
  // with a height of 720 a y of 20 becomes 700.
  for (const InputEvent& event : events) ApplyInputEvent(input, event, 720);
  world.Tick(1.0f / 60);
  EXPECT_TRUE(input.GetKeyDown(Key::kA));
  EXPECT_EQ(input.mousePosition(), (Vec2{100, 700}));
  EXPECT_TRUE(input.mouseButtonPressedRaw(0));
  EXPECT_EQ(input.textInput(), "hi");
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
  // Goes through the enum by number, so a key added without a name, or with a name that reads back
  // as another key, fails here.
  for (int i = 1; i < static_cast<int>(Key::kCount); ++i) {
    Key key = static_cast<Key>(i);
    EXPECT_FALSE(KeyName(key).empty()) << i;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("escape"), Key::kEscape);
  EXPECT_EQ(KeyFromName("Meta"), Key::kUnknown);
}

}  // namespace
}  // namespace engine
