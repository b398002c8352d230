#include <gtest/gtest.h>

#include "app/lib/options.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::GameBinary;
using testing_support::RunCommand;

TEST(CommandLine, ParsesEveryOption) {
  std::string error;
  auto options = app::ParseOptions({"--headless", "--scene", "Figure Lab", "--screenshot", "a.png",
                                    "--frames", "12", "--quit-after", "2.5", "--data-dir", "/tmp/v",
                                    "--window", "800x600"},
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
  auto host = app::ParseOptions({"--host", "--port", "0", "--nickname", "Ann B", "--dump-state",
                                 "s.json"},
                                error);
  ASSERT_TRUE(host) << error;
  EXPECT_TRUE(host->host);
  EXPECT_EQ(host->port, 0);
  EXPECT_EQ(host->nickname, "Ann B");
  EXPECT_EQ(host->dumpStateFile, "s.json");

  auto join = app::ParseOptions({"--join", "127.0.0.1:40123"}, error);
  ASSERT_TRUE(join) << error;
  EXPECT_EQ(join->joinAddress, "127.0.0.1");
  EXPECT_EQ(join->joinPort, 40123);
  EXPECT_FALSE(join->host);
  EXPECT_FALSE(join->nickname);
  EXPECT_EQ(join->port, 7777);
}

TEST(CommandLine, RefusesBadArguments) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--frames"}, {"--frames", "0"}, {"--quit-after", "soon"}, {"--window", "800"},
           {"--window", "0x600"}, {"--fly"}, {"--port", "70000"}, {"--port", "-1"},
           {"--join", "127.0.0.1"}, {"--join", ":7777"}, {"--join", "127.0.0.1:0"},
           {"--join", "127.0.0.1:x"}, {"--host", "--join", "127.0.0.1:7777"}, {"--nickname"}}) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(Executable, RunsHeadlessAndQuitsWhenAsked) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder data;
  auto result = RunCommand(GameBinary() + " --headless --quit-after 0.5 --data-dir " +
                           data.path().string());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("headless"), std::string::npos) << result.output;

  auto wrong = RunCommand(GameBinary() + " --scene 'No Such Scene' --headless --quit-after 0.1");
  EXPECT_EQ(wrong.exitCode, 2);
}

}  // namespace
