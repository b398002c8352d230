/*
 * Takes a host and its clients, each with a world of its own, through menu, lobby, level, pause
 * and departure, and checks that what one peer does reaches the others. Button handlers are called
 * inside a peer's Do, RunUntil then runs the session until the awaited state shows or it gives up,
 * and the assertions read the peers separately. InLevel's Start has to come before its pause menus
 * are used. Leaving through the menu and hanging through Stop are told apart by notices and by
 * failure texts. The lobby tests that need a session build a smaller one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/level_catalogue.h"
#include "engine/net/network_client.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "game/session/lobby.h"
#include "game/session/main_menu.h"
#include "game/session/pause_menu.h"
#include "game/session/session_notices.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;
using vendle::LevelInfo;
using vendle::PauseMenu;

const LevelInfo kArena{content::kSandboxArena, false, false};
const LevelInfo kTeamArena{content::kTeamArena, true, false};
const LevelInfo kFirstLevel{content::kFirstStepsLevel, false, false};
const LevelInfo kGaps{content::kGapsLevel, false, true};  // restarts on a forced respawn
const LevelInfo kThirdLevel{content::kOpenDoorsLevel, false, false};

// A host and two clients, in the level after the host's start.
struct InLevel : testing::Test {
  FrontDoor games;
  GamePeer& host = games.Add("host", "Ada");
  GamePeer& first = games.Add("client 1", "Bo");
  GamePeer& second = games.Add("client 2", "Cy");

  // A failed ASSERT returns from this function alone, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void Start(const LevelInfo& level) {
    ASSERT_TRUE(games.HostAndJoin(level));
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(level.name, 3); })) << host.scene();
  }
  // Searched for at each call, because a scene change brings a new menu; the peer has to be in a
  // scene that has one.
  PauseMenu& Menu(GamePeer& peer) { return *peer.Find<PauseMenu>(); }
  std::vector<GamePeer*> Everybody() { return {&host, &first, &second}; }
  bool Shown(GamePeer& peer) { return Menu(peer).pauseMenu->activeSelf(); }
  bool CanContinue(GamePeer& peer) { return Menu(peer).continueButton->interactable; }
};

// Whether the peer's notice board shows the line.
bool Shows(GamePeer& peer, const std::string& line) {
  // A scene without a board and a hidden board both count as not showing. The line is matched as a
  // part of the text, so several notices can stand together.
  auto* notices = peer.Find<vendle::SessionNotices>();
  return notices && notices->board->gameObject().activeSelf() &&
         notices->text->text.find(line) != std::string::npos;
}

// Runs until every peer in `peers` shows the line and none in `not` does.
bool AllShow(FrontDoor& games, const std::vector<GamePeer*>& peers, const std::string& line,
             const std::vector<GamePeer*>& not_ = {}) {
  // All of peers must show the line at the same moment. The peers in not_ are looked at once,
  // right after that.
  bool shown = games.RunUntil([&] {
    return std::all_of(peers.begin(), peers.end(), [&](GamePeer* p) { return Shows(*p, line); });
  });
  return shown &&
         std::none_of(not_.begin(), not_.end(), [&](GamePeer* p) { return Shows(*p, line); });
}

TEST_F(InLevel, EveryPeerIsToldWhoJoinedAndWhoLeftOrWasLost) {
  // The session stays in the lobby here, since the join notices are read before the start.
  ASSERT_TRUE(games.HostAndJoin(kArena));
  EXPECT_TRUE(AllShow(games, Everybody(), "Bo joined"));
  EXPECT_TRUE(AllShow(games, Everybody(), "Cy joined"));
  EXPECT_FALSE(Shows(host, "Ada joined")) << "the host is the session; it does not join it";
  host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(kArena.name, 3); }));

  first.Do([&] { Menu(first).ExitGame(); });
  EXPECT_TRUE(AllShow(games, {&host, &second}, "Bo left"));
  games.Stop(second);  // hangs: the host drops it after its silence
  EXPECT_TRUE(AllShow(games, {&host}, "Cy lost the connection"));
  EXPECT_FALSE(Shows(host, "Cy left"));
}

TEST_F(InLevel, TheHostsPauseIsNoticedByEveryClient) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  first.Do([&] { Menu(first).PauseGame(); });  // a client's own pause tells nobody
  // Something that must not happen cannot be waited for, so the session runs on for a while to
  // give a notice time to arrive.
  games.Run(0.3f);
  for (GamePeer* peer : Everybody()) EXPECT_FALSE(Shows(*peer, "Paused by the host"));
  first.Do([&] { Menu(first).UnpauseGame(); });
  host.Do([&] { Menu(host).PauseGame(); });
  EXPECT_TRUE(AllShow(games, {&first, &second}, "Paused by the host", {&host}));
}

TEST_F(InLevel, TheWholeFlowFromTheMenuToTheArenaAndBack) {
  ASSERT_TRUE(games.RunUntil([&] { return host.scene() == content::kMenuScene; }));
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  EXPECT_FALSE(host.manager().discovery->advertising());  // the started session is not listed

  host.Do([&] { Menu(host).PauseGame(); });
  ASSERT_TRUE(games.RunUntil([&] { return Shown(first) && Shown(second); }));
  first.Do([&] { Menu(first).ExitGame(); });
  ASSERT_TRUE(games.RunUntil([&] { return first.scene() == content::kMenuScene; }));
  EXPECT_EQ(first.timeScale(), 1);
  EXPECT_TRUE(first.manager().failure.empty());  // leaving on purpose is no failure
  // The host's pause still holds for those who stay, yet the figure of the one who left must go
  // from both worlds.
  EXPECT_TRUE(games.RunUntil([&] { return host.bodies() == 2 && second.bodies() == 2; }));
}

TEST_F(InLevel, AClientsPauseIsItsOwn) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  first.Do([&] { Menu(first).PauseGame(); });
  games.Run(0.2f);
  EXPECT_TRUE(Shown(first));
  EXPECT_EQ(first.timeScale(), 1);
  // In its own pause a client may continue, but skip, previous and restart move the whole session
  // and stay disabled.
  EXPECT_TRUE(CanContinue(first));
  EXPECT_FALSE(Menu(first).skip->interactable);
  EXPECT_FALSE(Menu(first).prev->interactable);
  EXPECT_FALSE(Menu(first).restartButton->interactable);
  for (GamePeer* other : {&host, &second}) {
    EXPECT_FALSE(Shown(*other));
    EXPECT_EQ(other->timeScale(), 1);
  }
}

TEST_F(InLevel, TheHostsPauseStopsEveryPeerAndOnlyTheHostResumes) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  host.Do([&] { Menu(host).PauseGame(); });
  ASSERT_TRUE(games.RunUntil([&] { return Shown(first) && Shown(second); }));
  for (GamePeer* peer : {&host, &first, &second}) EXPECT_EQ(peer->timeScale(), 0) << peer->scene();
  EXPECT_TRUE(CanContinue(host));
  // Continue is off for clients because this pause is the host's; in their own pause it is on.
  EXPECT_FALSE(CanContinue(first));
  EXPECT_FALSE(CanContinue(second));
  EXPECT_TRUE(Menu(host).skip->interactable);

  host.Do([&] { Menu(host).UnpauseGame(); });
  ASSERT_TRUE(games.RunUntil([&] { return !Shown(first) && !Shown(second) && !Shown(host); }));
  for (GamePeer* peer : {&host, &first, &second}) EXPECT_EQ(peer->timeScale(), 1);
}

TEST_F(InLevel, AClientLeavingAPausedGameRunsAgainInTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  host.Do([&] { Menu(host).PauseGame(); });
  // Leaving before the pause has arrived would prove nothing, so the stopped clock is awaited
  // first.
  ASSERT_TRUE(games.RunUntil([&] { return first.timeScale() == 0; }));
  first.Do([&] { Menu(first).ExitGame(); });
  ASSERT_TRUE(games.RunUntil([&] { return first.scene() == content::kMenuScene; }));
  games.Run(0.1f);
  EXPECT_EQ(first.timeScale(), 1);
}

TEST_F(InLevel, TheRespawnButtonShowsAtHalfHealthAndNotAbove) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  struct Case {
    int attached, of;
    bool shown;
  };
  // Health here is the share of limbs still attached: 1 of 2 is exactly half and shows the button,
  // 51 of 100 is just above and hides it.
  for (Case c : {Case{11, 11, false}, Case{1, 2, true}, Case{51, 100, false}, Case{0, 3, true}}) {
    vendle::StickmanController& controller = *first.local()->controller;
    auto limbs = controller.limbs;
    // Empty entries stand for lost limbs. The attached ones all repeat limbs[0], as the test
    // varies just the number of set entries.
    controller.limbs.assign(static_cast<size_t>(c.of), {});
    for (int i = 0; i < c.attached; ++i) controller.limbs[static_cast<size_t>(i)] = limbs[0];
    first.world->Tick(1.0f / 60);
    EXPECT_EQ(Menu(first).respawn->activeSelf(), c.shown) << c.attached << "/" << c.of;
    // The real limbs go back before the next case, which copies them again.
    controller.limbs = limbs;
  }
}

TEST_F(InLevel, ARestartingLevelRestartsForAllOnlyWhenTheHostForcesTheRespawn) {
  ASSERT_NO_FATAL_FAILURE(Start(kGaps));
  int hostBodies = host.local()->ragdollCount;
  int clientBodies = first.local()->ragdollCount;
  first.Do([&] { Menu(first).ForceRespawn(); });
  // The client's forced respawn gives it one new ragdoll; the host's count and scene stay as they
  // were.
  ASSERT_TRUE(games.RunUntil([&] { return first.local()->ragdollCount == clientBodies + 1; }));
  EXPECT_EQ(host.local()->ragdollCount, hostBodies);
  EXPECT_FALSE(host.world->scenes().loadPending());

  host.Do([&] { Menu(host).ForceRespawn(); });
  EXPECT_TRUE(host.world->scenes().loadPending());  // the whole session reloads the level
  // The scene has the same name before and after the reload, so the pending load above is the
  // actual proof.
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(kGaps.name, 3); }));
}

TEST_F(InLevel, SkipGoesToTheNextCatalogueLevelAndNowhereFromTheLast) {
  struct Case {
    LevelInfo from;
    std::string next;  // empty: stays
  };
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  const LevelInfo last = vendle::LevelManager::Levels(*host.world).back();
  for (Case c :
       {Case{kArena, kFirstLevel.name}, Case{kFirstLevel, kGaps.name}, Case{kGaps, kThirdLevel.name},
        Case{last, ""}}) {
    host.Do([&] {
      // SkipLevel counts from the level set here and not from the scene on screen: the last case
      // sets the catalogue's final level without loading it first.
      vendle::LevelManager::SetLevel(*host.world, c.from);
      Menu(host).SkipLevel();
    });
    if (c.next.empty()) {
      EXPECT_FALSE(host.world->scenes().loadPending()) << c.from.name;
      continue;
    }
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(c.next, 3); })) << c.from.name;
  }
}

TEST(Lobby, TheTeamComesFromTheDropDownOnTeamLevelsOnly) {
  struct Case {
    LevelInfo level;
    int choice;
    int team;
  };
  // On team levels the team is the choice plus one: choice 2 gives team 3, choice 0 gives team 1.
  // Elsewhere it stays 0, whatever was chosen.
  for (Case c : {Case{kTeamArena, 2, 3}, Case{kTeamArena, 0, 1}, Case{kArena, 2, 0}}) {
    FrontDoor games;
    GamePeer& host = games.Add("host", "Ada");
    GamePeer& client = games.Add("client", "Bo");
    ASSERT_TRUE(games.HostAndJoin(c.level));
    auto* selector = client.Find<vendle::Lobby>()->teamSelector.get();
    ASSERT_TRUE(
        games.RunUntil([&] { return selector->gameObject().activeSelf() == c.level.teams; }));
    selector->SetValue(c.choice);
    // Read from the host's copy of the client's player, so the choice must have crossed the
    // network. With two peers, the player that is not local to the host is the client's.
    ASSERT_TRUE(games.RunUntil([&] {
      vendle::Player* copy = nullptr;
      host.Do([&] {
        for (vendle::Player* player : host.world->FindObjectsOfType<vendle::Player>()) {
          if (!player->isLocalPlayer()) copy = player;
        }
      });
      return copy && copy->team == c.team;
    })) << c.level.name
        << " choice " << c.choice;
    EXPECT_EQ(client.Find<vendle::Lobby>()->levelInfo.value(), c.level);
  }
}

TEST(Lobby, EveryPeerListsThePlayersAndSaysWhereFriendsJoin) {
  FrontDoor games;
  GamePeer& host = games.Add("host", "Ada");
  GamePeer& client = games.Add("client", "Bo");
  ASSERT_TRUE(games.HostAndJoin(kArena));
  games.Run(0.2f);
  // Clients get no LobbyStart, so the start stays with the host.
  EXPECT_EQ(client.Find<vendle::LobbyStart>(), nullptr);
  const std::string players = "\n Players waiting: <color=#ffffff>Ada</color>, "
                              "<color=#ffffff>Bo</color>.";
  EXPECT_EQ(client.Find<vendle::Lobby>()->status->text, "Waiting for host to start..." + players);
  EXPECT_EQ(host.Find<vendle::Lobby>()->status->text,
            "Waiting for players to connect..." + players);
  // The host names its own addresses, the client the one it joined; both the host's port.
  const std::string port = ":" + std::to_string(host.boundPort());
  const std::string& atHost = host.Find<vendle::Lobby>()->address->text;
  // The host's own addresses differ from machine to machine, so just the prefix and the port are
  // checked here; rfind with position 0 tests for a prefix.
  EXPECT_EQ(atHost.rfind("Friends join at ", 0), 0u) << atHost;
  EXPECT_NE(atHost.find(port), std::string::npos) << atHost;
  EXPECT_EQ(client.Find<vendle::Lobby>()->address->text, "Friends join at 127.0.0.1" + port);
}

TEST(Lobby, FriendsJoinAtEveryAddressGiven) {
  EXPECT_EQ(vendle::FriendsJoinAt({"127.1.2.20"}, 7777), "Friends join at 127.1.2.20:7777");
  EXPECT_EQ(vendle::FriendsJoinAt({"127.1.2.20", "127.64.7.1"}, 40001),
            "Friends join at 127.1.2.20:40001 or 127.64.7.1:40001");
}

}  // namespace

namespace {

TEST_F(InLevel, WhenTheHostLeavesEveryClientIsBackOnTheTitleScreenAndToldWhy) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  host.Do([&] { Menu(host).ExitGame(); });
  ASSERT_TRUE(games.RunUntil([&] {
    // The menu may not exist yet while its scene loads, hence the check before its panel is read.
    return games.AllIn(content::kMenuScene, 0) && first.Find<vendle::MainMenu>() &&
           first.Find<vendle::MainMenu>()->failurePanel->activeSelf();
  }));
  EXPECT_TRUE(host.manager().failure.empty());  // the host left on purpose
  for (GamePeer* client : {&first, &second}) {
    // Compared as a prefix, which leaves room for further text; the panel must show the whole of
    // it unchanged.
    EXPECT_EQ(client->manager().failure.rfind("The host ended the session.", 0), 0u)
        << client->manager().failure;
    EXPECT_EQ(client->Find<vendle::MainMenu>()->failureText->text, client->manager().failure);
  }
}

// A host that hangs sends nothing at all; its clients notice the silence by themselves.
TEST_F(InLevel, AStoppedHostSendsEveryClientToTheTitleScreenWithLostConnection) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  games.Stop(host);
  ASSERT_TRUE(games.RunUntil([&] {
    for (GamePeer* client : {&first, &second}) {
      auto* menu = client->Find<vendle::MainMenu>();
      if (client->scene() != content::kMenuScene || !menu || !menu->failurePanel->activeSelf())
        return false;
    }
    return true;
  }));
  for (GamePeer* client : {&first, &second}) {
    // Silence must read differently from a host that left, which gives "The host ended the
    // session."
    EXPECT_EQ(client->manager().failure.rfind("Lost connection to the host", 0), 0u)
        << client->manager().failure;
  }
}

// A client that hangs loses its player and figure on the host and the other client, who
// play on.
TEST_F(InLevel, AStoppedClientLeavesTheOthersPlaying) {
  ASSERT_NO_FATAL_FAILURE(Start(kArena));
  games.Stop(second);
  ASSERT_TRUE(games.RunUntil([&] { return host.bodies() == 2 && first.bodies() == 2; }));
  EXPECT_EQ(host.world->FindObjectsOfType<vendle::Player>().size(), 2u);
  EXPECT_EQ(first.world->FindObjectsOfType<vendle::Player>().size(), 2u);
  EXPECT_EQ(first.scene(), kArena.name);
  // Losing one client must not cost the other its own connection or its level.
  EXPECT_TRUE(first.world->Get<engine::NetworkClient>().isConnected());
}

}  // namespace
