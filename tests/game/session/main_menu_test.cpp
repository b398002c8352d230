/*
 * Drives the title screen of a booted game through its panels, fields and buttons, and checks what
 * it shows the player. The caption and nickname rules are tested as plain functions; the rest runs
 * on a fixture that holds one game and waits for the menu scene. Actions go through Do so that the
 * game's world is current, and a tick follows where the menu needs a frame to react. The network
 * tests add a second group of games that takes up or gives up a port.
 */
#include "game/session/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "content/levels/level_catalogue.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/session/level_select_start_server.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;
using vendle::MainMenu;

TEST(MenuCaptions, LevelNumbersAndArenaNames) {
  struct Case {
    int index;
    const char* caption;
  };
  // The index counts from zero and the number is padded to two digits, not cut to them: 0 gives
  // #01 and 99 gives #100.
  for (Case c : {Case{0, "#01"}, Case{11, "#12"}, Case{9, "#10"}, Case{99, "#100"}}) {
    EXPECT_EQ(vendle::LevelCaption(c.index), c.caption);
  }
  struct Arena {
    const char* scene;
    const char* caption;
  };
  // Folders, the "Arena - " prefix and the scene ending are dropped, even a doubled ending, as
  // "Pit" shows. A name with none of these stays as it is.
  for (Arena a :
       {Arena{"Scenes/Arena - Docks.scene", "Docks"}, Arena{"Arena - Docks", "Docks"},
        Arena{"Sandbox Arena", "Sandbox Arena"}, Arena{"A/B/Arena - Pit.scene.scene", "Pit"}}) {
    EXPECT_EQ(vendle::ArenaCaption(a.scene), a.caption) << a.scene;
  }
}

TEST(MenuCaptions, ANicknameNeedsOneToTwentyNineCharacters) {
  struct Case {
    std::string name;
    bool confirmable;
  };
  // The last name is 58 bytes that each begin a two-byte letter without finishing it. It is as
  // long in bytes as the 29 umlauts below, yet must be refused, so halving the byte count would
  // not do.
  for (const Case& c :
       {Case{"", false}, Case{"A", true}, Case{std::string(29, 'x'), true},
        Case{std::string(30, 'x'), false}, Case{std::string(29 * 2, '\xc3'), false}}) {
    EXPECT_EQ(vendle::NicknameConfirmable(c.name), c.confirmable) << c.name.size() << " bytes";
  }
  // 29 two-byte letters are 29 characters.
  std::string umlauts;
  for (int i = 0; i < 29; ++i) umlauts += "\xc3\xa4";
  EXPECT_TRUE(vendle::NicknameConfirmable(umlauts));
}

// The order of the members matters: game refers into games, which must be constructed first. The
// nickname is passed empty, so GamePeer stores none and the first start has to make one up.
struct Menu : testing::Test {
  FrontDoor games;
  GamePeer& game = games.Add("player", "");

  // Returns the menu of the scene loaded now. Tests that may come back to the title screen look
  // the menu up again instead of keeping this reference.
  MainMenu& Open() {
    EXPECT_TRUE(games.RunUntil([&] { return game.scene() == content::kMenuScene; }));
    games.Tick();  // the list entries wake
    return *game.Find<MainMenu>();
  }
  // Keeps the order of the list's children, so index 0 is the entry shown first.
  std::vector<vendle::LevelSelectStartServer*> Entries(engine::Transform& list) {
    std::vector<vendle::LevelSelectStartServer*> entries;
    for (engine::Transform* child : list.children()) {
      entries.push_back(child->gameObject().GetComponent<vendle::LevelSelectStartServer>());
    }
    return entries;
  }
};

TEST_F(Menu, TheFirstStartGivesThePlayerANumberedNickname) {
  Open();
  std::optional<std::string> name;
  game.Do([&] { name = vendle::Player::MyNickname(*game.world); });
  ASSERT_TRUE(name);
  // Eight characters of "Player #" and five digits, as in "Player #11111". Checked fatally because
  // the substr and stoi calls below rely on the length.
  ASSERT_EQ(name->size(), 13u) << *name;
  EXPECT_EQ(name->substr(0, 8), "Player #");
  for (char digit : name->substr(8))
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(digit))) << *name;
  EXPECT_GE(std::stoi(name->substr(8)), 11111);
}

TEST_F(Menu, TheConfirmButtonFollowsTheTypedNickname) {
  MainMenu& menu = Open();
  game.Do([&] { menu.OpenSetNickname(); });
  for (auto [typed, enabled] :
       {std::pair{std::string(), false}, std::pair{std::string("Ada"), true},
        std::pair{std::string(30, 'a'), false}}) {
    // Sets the text without a change notification, so the button can only follow by the menu
    // looking at the field during the tick.
    menu.nicknameField->SetTextWithoutNotify(typed);
    games.Tick();
    EXPECT_EQ(menu.confirmNickname->interactable, enabled) << typed;
  }
  menu.nicknameField->SetTextWithoutNotify("Ada");
  game.Do([&] { menu.CloseAndSetNickname(); });
  std::optional<std::string> name;
  game.Do([&] { name = vendle::Player::MyNickname(*game.world); });
  EXPECT_EQ(name, "Ada");
  EXPECT_FALSE(menu.setNickname->activeSelf());
}

// Typing into a dialog that has just opened and pressing Enter, as a player does.
TEST_F(Menu, ADialogsFieldHasTheKeysAndEnterSubmitsIt) {
  MainMenu& menu = Open();
  engine::Input& input = game.world->Get<engine::Input>();
  // Text, key down and key up each get a frame of their own: the field has the text before Enter
  // arrives, and the key is up again for the next use.
  auto typeAndEnter = [&](const std::string& text) {
    input.AddText(text);
    games.Tick();
    input.SetKey(engine::Key::kReturn, true);
    games.Tick();
    input.SetKey(engine::Key::kReturn, false);
    games.Tick();
  };
  game.Do([&] { menu.OpenSetNickname(); });
  games.Tick();
  ASSERT_TRUE(menu.nicknameField->isFocused());
  // Clears whatever the dialog put into the field, so the name is exactly what is typed next.
  menu.nicknameField->SetTextWithoutNotify("");
  typeAndEnter("Ada");
  std::optional<std::string> name;
  game.Do([&] { name = vendle::Player::MyNickname(*game.world); });
  EXPECT_EQ(name, "Ada");
  EXPECT_FALSE(menu.setNickname->activeSelf());

  game.Do([&] { menu.OpenJoinGame(); });
  games.Tick();
  ASSERT_TRUE(menu.addressField->isFocused());
  typeAndEnter("no address at all");
  EXPECT_TRUE(menu.failurePanel->activeSelf());
  EXPECT_NE(menu.failureText->text.find("\"no address at all\" is not an address"),
            std::string::npos)
      << menu.failureText->text;
}

TEST_F(Menu, TheLevelListShowsPlausibleBestTimesOnly) {
  struct Case {
    float stored;  // NaN: none stored
    const char* shown;
  };
  // 75.5 seconds are 1 minute, 15 seconds and 500 milliseconds. Negative, huge and infinite values
  // must look the same as no record at all.
  const std::vector<Case> cases{{75.5f, "01:15:500"},
                                {std::nanf(""), "--:--:---"},
                                {-4, "--:--:---"},
                                {1e30f, "--:--:---"},
                                {std::numeric_limits<float>::infinity(), "--:--:---"}};
  for (const Case& c : cases) {
    // A new game for each case, since the record has to be stored before the menu loads. The
    // peer's constructor only asks for the menu, which leaves time for that before the wait below.
    FrontDoor fresh;
    GamePeer& peer = fresh.Add("player", "Ada");
    if (!std::isnan(c.stored))
      peer.world->prefs().SetFloat(vendle::LevelManager::BestTimeKey(0), c.stored);
    ASSERT_TRUE(fresh.RunUntil([&] { return peer.scene() == content::kMenuScene; }));
    fresh.Tick();
    MainMenu& menu = *peer.Find<MainMenu>();
    auto levels = Entries(*menu.levelContent);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels[0]->id->text, "#01");
    // The best time row stays visible even without a record and then shows dashes; arenas hide it.
    EXPECT_TRUE(levels[0]->best->activeSelf());
    EXPECT_EQ(levels[0]->record->text, c.shown) << c.stored;
  }
}

TEST_F(Menu, ArenasShowTheirNamesWithoutABestTime) {
  MainMenu& menu = Open();
  auto arenas = Entries(*menu.arenaContent);
  size_t catalogued = 0;
  // Counted from the catalogue rather than written down, so a new arena does not break the test.
  game.Do([&] { catalogued = vendle::LevelManager::Arenas(*game.world).size(); });
  ASSERT_EQ(arenas.size(), catalogued);
  std::vector<std::string> captions;
  for (auto* arena : arenas) {
    captions.push_back(arena->id->text);
    EXPECT_FALSE(arena->best->activeSelf());
  }
  EXPECT_EQ(captions.front(), "Sandbox Arena");
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Team Sandbox"),
            captions.end());  // "Arenas/Arena - Team Sandbox"
}

TEST_F(Menu, PanelsOpenAndEscapeGoesBack) {
  MainMenu& menu = Open();
  game.Do([&] { menu.OpenStartGame(); });
  EXPECT_TRUE(menu.selectGamemode->activeSelf());
  game.Do([&] { menu.SelectArena(); });
  EXPECT_TRUE(menu.arenaGame->activeSelf());
  EXPECT_FALSE(menu.selectGamemode->activeSelf());
  // Pressed for one frame and released for the next, which makes one step back: from the arena
  // panel to the mode choice, not out of both.
  game.world->Get<engine::Input>().SetKey(engine::Key::kEscape, true);
  games.Tick();
  game.world->Get<engine::Input>().SetKey(engine::Key::kEscape, false);
  games.Tick();
  EXPECT_FALSE(menu.arenaGame->activeSelf());
  EXPECT_TRUE(menu.selectGamemode->activeSelf());
}

TEST_F(Menu, AHostThatCannotListenSaysSoOnTheTitleScreen) {
  MainMenu& menu = Open();
  FrontDoor others;
  GamePeer& squatter = others.Add("squatter", "Bo");
  ASSERT_TRUE(others.RunUntil([&] { return squatter.scene() == content::kMenuScene; }));
  squatter.Do([&] {
    ASSERT_TRUE(squatter.manager().HostLevel({content::kSandboxArena, false, false}));
  });
  // The peer's usual port 0 would let the system find a free one, and hosting would succeed.
  // Taking the squatter's port forces the clash, and it is known only once the squatter is
  // hosting. The squatter needs no more ticks: its socket stays open while others lives.
  game.manager().GetComponent<engine::TcpTransport>()->port =
      static_cast<uint16_t>(squatter.boundPort());
  game.Do([&] { EXPECT_FALSE(game.manager().HostLevel({content::kSandboxArena, false, false})); });
  ASSERT_TRUE(
      games.RunUntil([&] { return game.scene() == content::kMenuScene && game.Find<MainMenu>(); }));
  games.Tick();
  // Looked up again, as the failed start may have loaded the title screen anew and left the first
  // reference dangling.
  MainMenu& shown = *game.Find<MainMenu>();
  (void)menu;
  EXPECT_TRUE(shown.failurePanel->activeSelf());
  EXPECT_NE(shown.failureText->text.find("already in use"), std::string::npos)
      << shown.failureText->text;
}

TEST_F(Menu, ARefusedJoinSaysWhatHappenedAndTheAddressIsRemembered) {
  MainMenu& menu = Open();
  // A port nobody listens on: bound by a host that then stops.
  FrontDoor others;
  GamePeer& gone = others.Add("gone", "Bo");
  ASSERT_TRUE(others.RunUntil([&] { return gone.scene() == content::kMenuScene; }));
  gone.Do([&] { ASSERT_TRUE(gone.manager().HostLevel({content::kSandboxArena, false, false})); });
  // Read while the host is still listening, since leaving gives the port up.
  int port = gone.boundPort();
  gone.Do([&] { gone.manager().Leave(); });
  // One more frame lets the session finish closing before the port is tried.
  others.Tick();

  menu.addressField->SetTextWithoutNotify("127.0.0.1:" + std::to_string(port));
  game.Do([&] { menu.JoinTypedAddress(); });
  ASSERT_TRUE(games.RunUntil([&] {
    MainMenu* now = game.Find<MainMenu>();
    // There may be no menu for some frames while scenes change, hence the null check.
    return now && now->failurePanel->activeSelf();
  }));
  MainMenu& shown = *game.Find<MainMenu>();
  EXPECT_NE(shown.failureText->text.find("Could not connect to 127.0.0.1:" + std::to_string(port)),
            std::string::npos)
      << shown.failureText->text;
  game.Do([&] { shown.OpenJoinGame(); });
  games.Tick();
  // The list is read after the dialog has opened and a frame has passed. The latest address comes
  // first, and it is kept although the connection failed.
  auto recent = game.Find<MainMenu>()->recentContent->children();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front()->gameObject().GetComponentsInChildren<engine::Text>(true)[0]->text,
            "127.0.0.1:" + std::to_string(port));
}

}  // namespace
