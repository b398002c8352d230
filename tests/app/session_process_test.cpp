#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "tests/support/run_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::GameBinary;
using testing_support::RunCommand;

TEST(SessionProcess, AHeadlessHostAndClientOnLoopbackSeeEachOtherWithBodies) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder hostData, clientData;
  std::random_device seed;
  int port = 40000 + static_cast<int>(seed() % 20000);
  std::string state = (hostData.path() / "state.json").string();
  std::string host = GameBinary() + " --headless --host --port " + std::to_string(port) +
                     " --nickname Hosty --quit-after 8 --dump-state " + state + " --data-dir " +
                     hostData.path().string();
  // The host gets two seconds to listen (a sanitizer build on a busy machine starts slowly);
  // the client stays longer, so it is still there when the host writes its snapshot.
  std::string client = GameBinary() + " --headless --join 127.0.0.1:" + std::to_string(port) +
                       " --nickname Guest --quit-after 8 --data-dir " +
                       clientData.path().string();
  auto run = RunCommand("export VENDLE_DISCOVERY_BROADCAST=127.255.255.255; (" + host +
                        ") & sleep 2; " + client + "; wait");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  std::ifstream in(state);
  ASSERT_TRUE(in) << run.output;
  nlohmann::json snapshot = nlohmann::json::parse(in);
  EXPECT_EQ(snapshot["scene"], "Sandbox Arena");
  EXPECT_EQ(snapshot["isServer"], true);
  ASSERT_EQ(snapshot["players"].size(), 2u) << snapshot.dump(2);
  std::vector<std::string> names;
  for (const auto& player : snapshot["players"]) {
    names.push_back(player["nickname"]);
    EXPECT_EQ(player["hasBody"], true);
    EXPECT_EQ(player["health"], 1.0);
    EXPECT_EQ(player["limbs"], 11);
    EXPECT_EQ(player["team"], 0);
    EXPECT_EQ(player["isLocal"], player["nickname"] == "Hosty");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Hosty", "Guest"}));
}

}  // namespace
