#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/level_catalogue.h"
#include "engine/core/game_object.h"
#include "engine/net/network_writer.h"
#include "engine/render/rich_text.h"
#include "engine/ui/text.h"
#include "game/session/join_server_btn.h"
#include "game/session/lobby.h"
#include "game/session/main_menu.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;

const vendle::LevelInfo kArena{content::kSandboxArena, false, false};

struct Entry {
  std::string caption;
  std::string address;
  int port;
  std::string session;  // the level and the players, as the host says
};

// The server list as a player sees it: one entry a host.
std::vector<Entry> Entries(GamePeer& peer) {
  std::vector<Entry> entries;
  auto* menu = peer.Find<vendle::MainMenu>();
  for (engine::Transform* child : menu->serverContent->children()) {
    engine::GameObject& item = child->gameObject();
    if (item.destroyRequested()) continue;
    auto* join = item.GetComponent<vendle::JoinServerBtn>();
    auto labels = item.GetComponentsInChildren<engine::Text>(true);
    entries.push_back({labels.at(0)->text, join->networkAddress, join->port, labels.at(2)->text});
  }
  return entries;
}

// A rich-text label's text as a player reads it.
std::string Shown(const std::string& label) {
  std::string shown;
  for (const engine::TextRun& run : engine::ParseRichText(label, {})) shown += run.text;
  return shown;
}

bool Lists(GamePeer& peer, const std::string& caption, const std::string* session = nullptr) {
  auto entries = Entries(peer);
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
    return e.caption == caption && (!session || e.session == *session);
  });
}

// Hosts advertising on one discovery port and a player searching on it from the menu.
struct ServerList : testing::Test {
  FrontDoor games;
  GamePeer& searcher = games.Add("searcher", "Zed");
  uint16_t discoveryPort = 0;

  GamePeer& Host(const std::string& nickname,
                 uint64_t handshake = vendle::NetworkDiscovery::kDefaultHandshake,
                 const std::string& savedLevel = "") {
    GamePeer& host = games.Add("host " + nickname, nickname);
    EXPECT_TRUE(games.RunUntil([&] { return host.scene() == content::kMenuScene; }));
    vendle::NetworkDiscovery& discovery = *host.manager().discovery;
    discovery.secretHandshake = handshake;
    discovery.port = discoveryPort;  // 0 for the first: a free port the others share
    host.Do([&] { EXPECT_TRUE(host.manager().HostLevel(kArena, savedLevel)); });
    if (discoveryPort == 0) discoveryPort = discovery.boundPort();
    return host;
  }

  void Search() {
    EXPECT_TRUE(games.RunUntil([&] { return searcher.scene() == content::kMenuScene; }));
    vendle::NetworkDiscovery& discovery = *searcher.manager().discovery;
    discovery.port = discoveryPort;
    discovery.requestInterval = 0.2f;
    searcher.Do([&] { discovery.StartDiscovery(); });
  }
};

TEST_F(ServerList, EveryHostIsListedOnceByItsNicknameAndTheSendersAddress) {
  GamePeer& ada = Host("Ada");
  GamePeer& nameless = Host("");
  GamePeer& stranger = Host("Mallory", 0x1234);
  nameless.Do([&] { nameless.world->prefs().DeleteKey("nickname"); });  // the menu gave it one
  Search();
  ASSERT_TRUE(games.RunUntil([&] { return Entries(searcher).size() >= 2; }));
  games.Run(1.0f);  // several requests, several answers from each host

  std::vector<Entry> entries = Entries(searcher);
  ASSERT_EQ(entries.size(), 2u);  // Ada and the nameless host, once each; never the stranger
  EXPECT_TRUE(Lists(searcher, "Ada`s game."));
  EXPECT_TRUE(Lists(searcher, "`s game."));
  EXPECT_FALSE(Lists(searcher, "Mallory`s game."));
  for (const Entry& entry : entries) {
    // The URI names this machine's host name; the entry connects where the answer came from.
    EXPECT_EQ(entry.address, "127.0.0.1");
    int expected = entry.caption == "Ada`s game." ? ada.boundPort() : nameless.boundPort();
    EXPECT_EQ(entry.port, expected) << entry.caption;
    // Each host has its own figure in the lobby.
    EXPECT_EQ(entry.session, vendle::LevelDisplayName(*ada.world, kArena) + ", 1 player");
  }
  (void)stranger;
}

// A saved level's name reads as it was typed in the host's lobby and in the server list.
TEST_F(ServerList, ASavedLevelsNameWithTagsAndAmpersandsShowsAsTyped) {
  const std::string typed = "<b>Mine</b> &amp; <color=#ff0000>yours";
  GamePeer& ada = Host("Ada", vendle::NetworkDiscovery::kDefaultHandshake, typed);
  Search();
  ASSERT_TRUE(games.RunUntil([&] { return Entries(searcher).size() == 1; }));
  EXPECT_EQ(Shown(Entries(searcher).front().session), typed + ", 1 player");
  ASSERT_TRUE(games.RunUntil([&] { return ada.scene() == content::kLobbyScene; }));
  games.Tick();
  EXPECT_EQ(Shown(ada.Find<vendle::Lobby>()->levelName->text), typed);
}

TEST_F(ServerList, AHostThatFallsSilentLeavesTheList) {
  Host("Ada");
  GamePeer& bo = Host("Bo");
  Search();
  ASSERT_TRUE(games.RunUntil([&] { return Entries(searcher).size() == 2; }));
  bo.Do([&] { bo.manager().discovery->StopDiscovery(); });
  ASSERT_TRUE(games.RunUntil([&] { return Entries(searcher).size() == 1; }, 5));
  EXPECT_TRUE(Lists(searcher, "Ada`s game."));
  auto* menu = searcher.Find<vendle::MainMenu>();
  EXPECT_EQ(menu->discoveredServers.size(), 1u);
}

TEST_F(ServerList, AnEntryJoinsItsHostsLobby) {
  GamePeer& ada = Host("Ada");
  Search();
  ASSERT_TRUE(games.RunUntil([&] { return !Entries(searcher).empty(); }));
  auto* menu = searcher.Find<vendle::MainMenu>();
  searcher.Do([&] {
    menu->serverContent->children()
        .front()
        ->gameObject()
        .GetComponent<vendle::JoinServerBtn>()
        ->Connect();
  });
  ASSERT_TRUE(games.RunUntil([&] { return searcher.scene() == content::kLobbyScene; }));
  EXPECT_EQ(ada.scene(), content::kLobbyScene);
}

// What a host of this version adds to its answer: the level and the number of players.
struct Session {
  std::string level;
  int32_t players;
};

// An answer as any sender may forge it; without a session, as an older host sends it.
std::vector<uint8_t> Answer(int64_t serverId, int gamePort, const std::string& author = "Forger",
                            const std::string& host = "anywhere",
                            std::optional<Session> session = std::nullopt) {
  engine::NetworkWriter answer;
  answer.WriteUInt64(vendle::NetworkDiscovery::kDefaultHandshake);
  answer.WriteString("tcp4://" + host + ":" + std::to_string(gamePort));
  answer.WritePackedInt64(serverId);
  answer.WriteString(author);
  if (session) {
    answer.WriteString(session->level);
    answer.WritePackedInt32(session->players);
  }
  return answer.data();
}

// An answer is listed only with an author a nickname could be and a URI of a host name's
// length; its author's control characters are removed.
TEST_F(ServerList, AnswersBeyondTheirLimitsAreDropped) {
  struct Case {
    std::string author;
    std::string host;
    const char* listed;  // nullptr: dropped
    std::optional<Session> session = std::nullopt;
    std::string shown = "";  // the entry's session line
  };
  const Case cases[] = {
      {std::string(29, 'n'), "anywhere", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnn`s game."},
      {"Ann\x1b\n", "anywhere", "Ann`s game."},
      {std::string(30, 'n'), "anywhere", nullptr},
      {std::string(16000, 'n'), "anywhere", nullptr},
      {"Ann", std::string(16000, 'h'), nullptr},
      {"Ann", "anywhere", "Ann`s game.", Session{"Gaps", 3}, "Gaps, 3 players"},
      {"Ann", "anywhere", "Ann`s game.", Session{"<b>Gaps", 1},
       engine::EscapeRichText("<b>Gaps") + ", 1 player"},
      {"Ann", "anywhere", "Ann`s game.", Session{std::string(64, 'g'), 0},
       std::string(64, 'g') + ", 0 players"},
      {"Ann", "anywhere", nullptr, Session{std::string(65, 'g'), 2}},
      {"Ann", "anywhere", nullptr, Session{"Gaps", -1}},
      {"Ann", "anywhere", nullptr, Session{"Gaps", vendle::kMostPlayersAnswered + 1}},
  };
  EXPECT_TRUE(games.RunUntil([&] { return searcher.scene() == content::kMenuScene; }));
  vendle::NetworkDiscovery& discovery = *searcher.manager().discovery;
  int port = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.author.substr(0, 40) + " from " + c.host.substr(0, 40));
    size_t before = Entries(searcher).size();
    ++port;
    searcher.Do([&] {
      discovery.HandleDatagram(Answer(port, port, c.author, c.host, c.session),
                               {"127.0.0.2", 47777}, false);
    });
    games.Tick();
    EXPECT_EQ(Entries(searcher).size(), before + (c.listed ? 1 : 0));
    if (c.listed) {
      EXPECT_TRUE(Lists(searcher, c.listed, &c.shown));
    }
  }
}

// Entries are keyed by where they connect, not by the id a sender chooses; a thousand forged
// hosts between two frames build nothing at once and list at most kListedServers.
TEST_F(ServerList, ForgedAnswersAreKeyedBySenderCappedAndBuiltOncePerFrame) {
  EXPECT_TRUE(games.RunUntil([&] { return searcher.scene() == content::kMenuScene; }));
  vendle::NetworkDiscovery& discovery = *searcher.manager().discovery;
  auto* menu = searcher.Find<vendle::MainMenu>();
  searcher.Do([&] {
    discovery.HandleDatagram(Answer(7, 4000), {"127.0.0.2", 47777}, false);
    discovery.HandleDatagram(Answer(7, 4000), {"127.0.0.3", 47777}, false);
  });
  games.Tick();
  EXPECT_EQ(Entries(searcher).size(), 2u);  // one id, two hosts

  searcher.Do([&] {
    for (int i = 0; i < 1000; ++i)
      discovery.HandleDatagram(Answer(1000 + i, 5000 + i), {"127.0.0.4", 47777}, false);
  });
  EXPECT_LE(menu->serverContent->children().size(), vendle::MainMenu::kListedServers);
  games.Tick();
  EXPECT_EQ(Entries(searcher).size(), vendle::MainMenu::kListedServers);
  EXPECT_EQ(menu->discoveredServers.size(), vendle::MainMenu::kListedServers);
}

TEST(Uri, TheHostPartIsReplacedAndThePortKept) {
  struct Case {
    const char* uri;
    const char* withHost;
    int port;
  };
  for (Case c : {Case{"tcp4://far.away:7777", "tcp4://127.0.0.9:7777", 7777},
                 Case{"tcp4://far.away:4242/game", "tcp4://127.0.0.9:4242/game", 4242},
                 Case{"kcp://[::1]:99", "kcp://127.0.0.9:99", 99},
                 Case{"tcp4://noport", "tcp4://127.0.0.9", -1},
                 Case{"tcp4://host:99999", "tcp4://127.0.0.9:99999", -1}}) {
    EXPECT_EQ(vendle::UriWithHost(c.uri, "127.0.0.9"), c.withHost) << c.uri;
    EXPECT_EQ(vendle::UriPort(c.uri), c.port) << c.uri;
  }
}

}  // namespace
