/*
 * Checks the command line at two levels. The CommandLine tests call app::ParseOptions directly and
 * look at the parsed fields or the error, while the Executable tests run the built game and judge
 * its exit code and output. The latter skip themselves when no game binary is given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"
#include "game/common/level_manager.h"
#include "game/session/level_names.h"
#include "tests/support/quiet_world.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::GameBinary;
using testing_support::RunCommand;

// One call mixes a bare flag with text, whole numbers, a fraction and a size, so it also shows
// that each option takes just its own value and leaves the next one alone.
TEST(CommandLine, ParsesEveryOption) {
  std::string error;
  auto options = app::ParseOptions(
      {"--headless", "--scene", "Figure Lab", "--screenshot", "a.png", "--frames", "12",
       "--quit-after", "2.5", "--data-dir", "/tmp/v", "--window", "800x600"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->scene, "Figure Lab");
  EXPECT_EQ(options->screenshotFile, "a.png");
  EXPECT_EQ(options->screenshotFrame, 12);
  EXPECT_FLOAT_EQ(options->quitAfterSeconds, 2.5f);
  EXPECT_EQ(options->dataDir, "/tmp/v");
  EXPECT_EQ(options->windowWidth, 800);
  EXPECT_EQ(options->windowHeight, 600);
}

TEST(CommandLine, ParsesTheSessionOptions) {
  std::string error;
  auto host = app::ParseOptions(
      {"--host", "--port", "0", "--nickname", "Ann B", "--dump-state", "s.json"}, error);
  ASSERT_TRUE(host) << error;
  EXPECT_TRUE(host->host);
  // Zero is a valid port to host on, though RefusesBadArguments shows that it is refused as a port
  // to join.
  EXPECT_EQ(host->port, 0);
  EXPECT_EQ(host->nickname, "Ann B");
  EXPECT_EQ(host->dumpStateFile, "s.json");

  // The level and the start delay are given together with --host; --level without it is refused.
  // The script path is a device that exists, since a path that does not exist fails to parse.
  auto level = app::ParseOptions(
      {"--host", "--level", "Levels/Gaps", "--start-after", "2.5", "--discovery-port", "0",
       "--play-input", "/dev/null", "--record-input", "out.txt", "--quit-when-bodies", "2"},
      error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->level, "Levels/Gaps");
  EXPECT_FLOAT_EQ(level->startAfterSeconds, 2.5f);
  EXPECT_EQ(level->discoveryPort, 0);
  EXPECT_EQ(level->playInputFile, "/dev/null");
  EXPECT_EQ(level->recordInputFile, "out.txt");
  EXPECT_EQ(level->quitWhenBodies, 2);

  // The word lan takes the place of an address: it sets joinLan and leaves joinAddress empty.
  auto lan = app::ParseOptions({"--join", "lan"}, error);
  ASSERT_TRUE(lan) << error;
  EXPECT_TRUE(lan->joinLan);
  EXPECT_TRUE(lan->joinAddress.empty());

  // The value is split at the colon into address and port. The last three checks cover what was
  // not given: no hosting, no nickname, and port still at its default 7777, because the joined
  // port goes to joinPort.
  auto join = app::ParseOptions({"--join", "127.0.0.1:40123"}, error);
  ASSERT_TRUE(join) << error;
  EXPECT_EQ(join->joinAddress, "127.0.0.1");
  EXPECT_EQ(join->joinPort, 40123);
  EXPECT_FALSE(join->host);
  EXPECT_FALSE(join->nickname);
  EXPECT_EQ(join->port, 7777);
}

TEST(CommandLine, RefusesBadArguments) {
  // Each row is a whole command line that must fail by itself. The rows cover missing values, text
  // where a number belongs, numbers out of range (70000 is above the highest port, 65535), an
  // unknown option, and options that clash or lack the one they need.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--frames"},
                                             {"--frames", "0"},
                                             {"--quit-after", "soon"},
                                             {"--window", "800"},
                                             {"--window", "0x600"},
                                             {"--fly"},
                                             {"--port", "70000"},
                                             {"--port", "-1"},
                                             {"--join", "127.0.0.1"},
                                             {"--join", ":7777"},
                                             {"--join", "127.0.0.1:0"},
                                             {"--join", "127.0.0.1:x"},
                                             {"--host", "--join", "127.0.0.1:7777"},
                                             {"--nickname"},
                                             {"--nickname", ""},
                                             {"--nickname", std::string(30, 'n')},
                                             {"--level", "Levels/Gaps"},
                                             {"--start-after", "-1"},
                                             {"--play-input", "/no/such/script"},
                                             {"--host", "--join", "lan"}}) {
    // Fresh for every row, so a message left by an earlier row cannot pass for this row's reason.
    std::string error;
    EXPECT_FALSE(app::ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(Executable, RunsHeadlessAndQuitsWhenAsked) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder data;
  auto result = RunCommand(GameBinary() +
                           " --headless --port 0 --discovery-port 0 --quit-after 0.5 --data-dir " +
                           data.path().string());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("headless"), std::string::npos) << result.output;

  // The single quotes keep the scene name one argument. An unknown scene ends with code 2, as a
  // refused input script does, whereas a host that cannot listen ends with 1.
  auto wrong = RunCommand(GameBinary() + " --scene 'No Such Scene' --headless --quit-after 0.1");
  EXPECT_EQ(wrong.exitCode, 2);

  auto help = RunCommand(GameBinary() + " --help");
  EXPECT_EQ(help.exitCode, 0);
  // Only these options are looked for, so a new option missing from the help text goes unnoticed
  // until it is added here.
  for (const char* option :
       {"--host", "--level", "--start-after", "--join", "--play-input", "--record-input"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

// A script that is a pipe or a device is refused at once instead of waiting or reading forever.
TEST(Executable, AnInputScriptThatIsNoRegularFileIsRefusedAtOnce) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder data;
  const std::string pipe = (data.path() / "script").string();
  // Nothing ever writes to this pipe, so a game that simply opened it for reading would block.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& script : {pipe, std::string("/dev/zero")}) {
    // If the game hangs, timeout kills it after 60 seconds and returns 124, so the exit code check
    // fails instead of the whole test run standing still.
    auto result = RunCommand("timeout 60 " + GameBinary() + " --headless --quit-after 5" +
                             " --play-input " + script + " --data-dir " + data.path().string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("not a regular file"), std::string::npos) << result.output;
  }
}

TEST(Executable, AHostThatCannotListenSaysWhyAndFails) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder first, second;
  // The first host asks for port 0, lets the system choose a free port and stays up in the
  // background to keep it occupied.
  testing_support::BackgroundProcess holder(GameBinary() +
                                            " --headless --host --port 0 --discovery-port 0" +
                                            " --quit-after 60 --data-dir " + first.path().string());
  // Waiting for the printed number also makes sure that the first host has its port before the
  // second one asks for it.
  auto port = holder.WaitForNumberAfter("on port ", std::chrono::seconds(60));
  ASSERT_TRUE(port) << holder.output();
  // The second host gets its own data folder, so the port is what the two compete for. If it did
  // get the port, it would quit after 30 seconds and fail the checks below.
  auto taken =
      RunCommand(GameBinary() + " --headless --host --port " + *port +
                 " --discovery-port 0 --quit-after 30 --data-dir " + second.path().string());
  EXPECT_EQ(taken.exitCode, 1) << taken.output;
  EXPECT_NE(taken.output.find("already in use"), std::string::npos) << taken.output;
}

// One line per catalogue entry, levels first; every scene name listed is one `--host --level`
// takes.
TEST(Executable, ListsTheCatalogueOneEntryALine) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  auto result = RunCommand(GameBinary() + " --list-levels");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The expected text comes from a world set up here with the game's own content, so adding a
  // level needs no change to this test.
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  std::string expected;
  auto add = [&](const std::vector<vendle::LevelInfo>& entries, const std::string& kind) {
    for (size_t i = 0; i < entries.size(); ++i) {
      // Numbers start at 1 and start again for the arenas. A first level called Levels/Gaps
      // without teams gives 1, level, Levels/Gaps and solo, separated by tabs.
      expected += std::to_string(i + 1) + "\t" + kind + "\t" + entries[i].name + "\t" +
                  (entries[i].teams ? "teams" : "solo") + "\n";
      // Looking the name up must give back an equal entry, so two different entries sharing one
      // name would fail here.
      std::optional<vendle::LevelInfo> hosted = vendle::FindCatalogueEntry(world, entries[i].name);
      EXPECT_EQ(hosted, std::optional(entries[i])) << entries[i].name;
    }
  };
  add(vendle::LevelManager::Levels(world), "level");
  add(vendle::LevelManager::Arenas(world), "arena");
  // Compared as a whole, so a stray line in the output or a changed order fails as surely as a
  // missing entry.
  EXPECT_EQ(result.output, expected);
}

}  // namespace
