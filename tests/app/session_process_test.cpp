/*
 * Starts the game binary as separate host and client processes and judges them by their output,
 * their exit codes and the JSON state the client dumps. The joining tests share one order: start
 * the host in the background, wait for the line that prints its port, pass that port to a client
 * that runs to its end, stop the host, then read the client's state file. Host and client get
 * separate data folders. The last test needs no client, since its host has to give up by itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::BackgroundProcess;
using testing_support::GameBinary;
using testing_support::RunCommand;

// A headless game with nothing to do hosts the first arena; a `--join lan` client finds it
// through discovery on loopback, and both end up in the arena with their bodies.
TEST(SessionProcess, ADedicatedHostAndALanClientMeetInTheArena) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  // Declared before the host process object, so the folders are destroyed after it.
  testing_support::TempFolder hostData, clientData;
  const std::string loopback = "env VENDLE_DISCOVERY_BROADCAST=127.255.255.255 ";
  BackgroundProcess host(loopback + GameBinary() + " --headless --port 0 --discovery-port 0" +
                         " --nickname Hosty --quit-after 120 --data-dir " +
                         hostData.path().string());
  // Port 0 leaves the choice to the host, so the number has to be read from its output. The wait
  // also keeps the client from starting before discovery is announced.
  auto discoveryPort = host.WaitForNumberAfter("Discovery on port ", std::chrono::seconds(60));
  ASSERT_TRUE(discoveryPort) << host.output();
  EXPECT_NE(host.output().find("dedicated host of Sandbox Arena"), std::string::npos)
      << host.output();

  std::string state = (clientData.path() / "state.json").string();
  // The client quits at one body because a dedicated host adds no player of its own; the tests
  // with a playing host wait for two. Its limit of 90 is below the host's 120.
  auto client =
      RunCommand(loopback + GameBinary() + " --headless --join lan --discovery-port " +
                 *discoveryPort + " --nickname Guest --quit-when-bodies 1 --quit-after 90" +
                 " --dump-state " + state + " --data-dir " + clientData.path().string());
  // The client has exited by now, so its state file is as complete as it will get. Stopping the
  // host before the assertions ends it whichever of them fails.
  host.Stop();
  ASSERT_EQ(client.exitCode, 0) << client.output;
  // The search is for the exact text, backtick included.
  EXPECT_NE(client.output.find("Found Hosty`s game."), std::string::npos) << client.output;

  std::ifstream in(state);
  ASSERT_TRUE(in) << client.output;
  nlohmann::json snapshot = nlohmann::json::parse(in);
  EXPECT_EQ(snapshot["scene"], "Sandbox Arena");
  EXPECT_EQ(snapshot["isServer"], false);
  // The dedicated host runs the server only: the guest is the one player.
  ASSERT_EQ(snapshot["players"].size(), 1u) << snapshot.dump(2);
  std::vector<std::string> names;
  for (const auto& player : snapshot["players"]) {
    names.push_back(player["nickname"]);
    EXPECT_EQ(player["hasBody"], true);
    EXPECT_EQ(player["limbs"], 11);
    // The snapshot is the client's view, so a player is local exactly when it is Guest.
    EXPECT_EQ(player["isLocal"], player["nickname"] == "Guest");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Guest"}));
}

// `--port 0` listens on a free port and says which; a client started at once retries until
// the host takes it.
TEST(SessionProcess, AClientJoinsAHostOnTheBoundPort) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder hostData, clientData;
  const std::string loopback = "env VENDLE_DISCOVERY_BROADCAST=127.255.255.255 ";
  BackgroundProcess host(
      loopback + GameBinary() + " --headless --host --port 0 --discovery-port 0" +
      " --start-after 0 --nickname Hosty --quit-after 120 --data-dir " + hostData.path().string());
  // This is the game port, which a direct join needs; the discovery port of the LAN test plays no
  // part here.
  auto port = host.WaitForNumberAfter("Hosting Sandbox Arena on port ", std::chrono::seconds(60));
  ASSERT_TRUE(port) << host.output();

  std::string state = (clientData.path() / "state.json").string();
  // Two bodies are awaited because a host started with --host plays too, which is also why the
  // snapshot must list two players.
  auto client = RunCommand(loopback + GameBinary() + " --headless --join 127.0.0.1:" + *port +
                           " --nickname Guest --quit-when-bodies 2 --quit-after 90 --dump-state " +
                           state + " --data-dir " + clientData.path().string());
  host.Stop();
  ASSERT_EQ(client.exitCode, 0) << client.output;
  std::ifstream in(state);
  ASSERT_TRUE(in) << client.output;
  nlohmann::json snapshot = nlohmann::json::parse(in);
  EXPECT_EQ(snapshot["scene"], "Sandbox Arena");
  EXPECT_EQ(snapshot["players"].size(), 2u) << snapshot.dump(2);
}

}  // namespace

// `--host --level-file` hosts a saved level; a client on 127.0.0.1 plays it, and its state
// names the level.
TEST(SessionProcess, AClientPlaysTheSavedLevelAHostWasStartedOn) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder hostData, clientData;
  // The file's name without its extension is what the host prints and what the client's state
  // reports as customLevel.
  const std::string level = (hostData.path() / "ledges.json").string();
  // The temporary stream is closed at the end of this statement, so the whole level is on disk
  // before the host starts.
  std::ofstream(level) << R"({"levelObjects":[)"
                          R"({"prefabName":"Long Platform","position":{"x":4,"y":2},)"
                          R"("scale":{"x":1,"y":1},"rotation":0,"physics":false,)"
                          R"("color":{"x":0.2,"y":0.6,"z":0.3,"w":1}}]})";
  const std::string loopback = "env VENDLE_DISCOVERY_BROADCAST=127.255.255.255 ";
  BackgroundProcess host(loopback + GameBinary() + " --headless --host --level-file " + level +
                         " --port 0 --discovery-port 0 --start-after 0 --nickname Hosty" +
                         " --quit-after 120 --data-dir " + hostData.path().string());
  auto port = host.WaitForNumberAfter("Hosting ledges on port ", std::chrono::seconds(60));
  ASSERT_TRUE(port) << host.output();

  std::string state = (clientData.path() / "state.json").string();
  // The client is given only an address, not the level's path, so it has to learn the level from
  // the host.
  auto client = RunCommand(loopback + GameBinary() + " --headless --join 127.0.0.1:" + *port +
                           " --nickname Guest --quit-when-bodies 2 --quit-after 90 --dump-state " +
                           state + " --data-dir " + clientData.path().string());
  host.Stop();
  ASSERT_EQ(client.exitCode, 0) << client.output;
  std::ifstream in(state);
  ASSERT_TRUE(in) << client.output;
  nlohmann::json snapshot = nlohmann::json::parse(in);
  // The scene name is the same general one for a level file; only customLevel tells which level it
  // is.
  EXPECT_EQ(snapshot["scene"], "Custom Level");
  EXPECT_EQ(snapshot["customLevel"], "ledges");
  ASSERT_EQ(snapshot["players"].size(), 2u) << snapshot.dump(2);
  for (const auto& player : snapshot["players"]) EXPECT_EQ(player["hasBody"], true);
}

TEST(SessionProcess, AHostRefusesALevelFileThatIsNoLevel) {
  if (GameBinary().empty()) GTEST_SKIP() << "VENDLE_BINARY is not set";
  testing_support::TempFolder data;
  const std::string level = (data.path() / "broken.json").string();
  // The JSON breaks off inside the array, so it cannot be parsed.
  std::ofstream(level) << "{\"levelObjects\": [";
  // Runs in the foreground: the call returns once the host has exited, and exit code 1 with the
  // file's name in the message tells a refusal from a normal end at the time limit.
  auto host = RunCommand(GameBinary() + " --headless --host --level-file " + level +
                         " --port 0 --discovery-port 0 --quit-after 30 --data-dir " +
                         data.path().string());
  EXPECT_EQ(host.exitCode, 1) << host.output;
  EXPECT_NE(host.output.find("broken.json: Not a level"), std::string::npos) << host.output;
}
