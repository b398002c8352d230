/*
 * Checks how a typed server address is parsed and how recently joined servers are stored and read
 * back. The first test goes through a table of inputs; the second keeps its prefs in a temporary
 * folder and works on the list there, first through RememberServer and then with hand-written
 * text.
 */
#include "game/session/server_address.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_folder.h"

namespace {

using vendle::ServerAddress;

TEST(ServerAddress, TypedAddressesWithAndWithoutPort) {
  struct Case {
    const char* typed;
    bool valid;
    ServerAddress parsed;
  };
  // A missing port becomes 7777, but a colon with nothing after it is refused. Ports 0 and 65536
  // are refused too, as neither can be connected to.
  for (const Case& c :
       {Case{"127.0.0.20", true, {"127.0.0.20", 7777}},
        Case{" 127.0.0.20:4000 ", true, {"127.0.0.20", 4000}},
        Case{"game-box.local:7778", true, {"game-box.local", 7778}}, Case{"", false, {}},
        Case{":7777", false, {}}, Case{"host:0", false, {}}, Case{"host:65536", false, {}},
        Case{"host:", false, {}}, Case{"host:12x", false, {}}, Case{"a b", false, {}},
        Case{"host;rm -rf /", false, {}}}) {
    ServerAddress parsed;
    EXPECT_EQ(vendle::ParseServerAddress(c.typed, parsed), c.valid) << c.typed;
    if (c.valid) {
      EXPECT_EQ(parsed, c.parsed) << c.typed;
    }
  }
}

TEST(ServerAddress, TheLastFiveJoinedAreRememberedNewestFirst) {
  testing_support::TempFolder data;
  engine::WorldSettings settings = testing_support::Quiet();
  settings.dataFolder = data.path();
  engine::World world(settings);
  engine::Prefs& prefs = world.prefs();
  // Six joins push port 1 out and leave 6, 5, 4, 3, 2.
  for (int port = 1; port <= 6; ++port) vendle::RememberServer(prefs, {"127.0.0.1", port});
  vendle::RememberServer(prefs, {"127.0.0.1", 3});  // joined again: moves to the front
  std::vector<ServerAddress> recent = vendle::RecentServers(prefs);
  ASSERT_EQ(recent.size(), 5u);
  std::vector<int> ports;
  for (const ServerAddress& server : recent) ports.push_back(server.port);
  EXPECT_EQ(ports, (std::vector<int>{3, 6, 5, 4, 2}));

  // The store is outside input: lines that are not addresses are skipped.
  prefs.SetString("recentServers", "good:1\n\nbad host\n:5\nalso.good\n");
  recent = vendle::RecentServers(prefs);
  EXPECT_EQ(recent, (std::vector<ServerAddress>{{"good", 1}, {"also.good", 7777}}));
}

}  // namespace
