/*
 * Boots two complete games in one process, turns one into a server without a player of its own,
 * and has the other join it over loopback. Both worlds advance only inside the waits, so the order
 * is fixed: menu, hosting, joining, lobby, level. Each wait confirms that a stage was reached
 * before the next action relies on it.
 */
#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "content/scenes/scenes.h"
#include "game/session/lobby.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;

size_t PlayersIn(GamePeer& peer) {
  engine::World::Scope scope(*peer.world);
  return peer.world->FindObjectsOfType<vendle::Player>().size();
}

// Joiners of a dedicated host meet each other only: the server has no figure standing about.
TEST(DedicatedHost, RunsTheServerOnlyWithNoFigureOfItsOwn) {
  FrontDoor games;
  GamePeer& host = games.Add("server", "Server");
  GamePeer& client = games.Add("client", "Bo");
  ASSERT_TRUE(games.RunUntil([&] {
    return host.scene() == content::kMenuScene && client.scene() == content::kMenuScene;
  }));
  bool hosted = false;
  host.Do([&] {
    host.manager().serverOnly = true;
    hosted = host.manager().HostLevel({content::kSandboxArena, false, false});
  });
  ASSERT_TRUE(hosted);
  client.Do([&] { client.manager().Join("127.0.0.1", host.boundPort()); });
  ASSERT_TRUE(games.RunUntil([&] {
    // One on each side, not two: the client's player and the server's copy of it.
    return client.scene() == content::kLobbyScene && PlayersIn(client) == 1 && PlayersIn(host) == 1;
  }));
  host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(content::kSandboxArena, 1); }));
  // Eighteen more frames, so that a stray second figure would have appeared before the counts are
  // taken.
  games.Run(0.3f);
  EXPECT_EQ(host.local(), nullptr);
  EXPECT_EQ(PlayersIn(host), 1u);
  EXPECT_EQ(PlayersIn(client), 1u);
  EXPECT_TRUE(client.local() && client.local()->HasBody());
}

}  // namespace
