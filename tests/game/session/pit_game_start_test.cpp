#include "game/session/pit_game_start.h"

#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "engine/physics/collider2d.h"
#include "game/player/ragdoll.h"
#include "game/session/lobby.h"
#include "game/session/pause_menu.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;
using vendle::LevelManager;

engine::Collider2D& PartCollider(vendle::Player& player, const char* name) {
  return *player.rag->transform().Find(name)->gameObject().GetComponent<engine::Collider2D>();
}

TEST(EndPit, BestTimesByThePelvisAndTheNextLevelOnTheHost) {
  struct Case {
    const char* level;
    float stored;  // < 0: none
    float run;
    float kept;
    const char* part;
    const char* next;  // empty: nothing loads
    size_t catalogue = 0;  // the levels kept in the catalogue; 0: all
  };
  for (Case c : {Case{content::kFirstStepsLevel, 90, 83.2f, 83.2f, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, 83.2f, 95, 83.2f, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, -1, 40, 40, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, 90, 10, 90, "Head", ""},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", content::kObstacleCourseLevel},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", "", 2}}) {  // the last level
    FrontDoor games;
    GamePeer& host = games.Add("host", "Ada");
    if (c.catalogue > 0) LevelManager::Levels(*host.world).resize(c.catalogue);
    vendle::LevelInfo level{c.level, false, std::string(c.level) == content::kGapsLevel};
    ASSERT_TRUE(games.HostAndJoin(level));
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(c.level, 1); }));
    int index = 0;
    host.Do([&] { index = LevelManager::LevelIndex(*host.world); });
    std::string key = LevelManager::BestTimeKey(index);
    if (c.stored >= 0) host.world->prefs().SetFloat(key, c.stored);
    host.Do([&] {
      LevelManager::Instance(*host.world)->startTime = host.world->time().time - c.run;
      host.Find<vendle::PitGameStart>()->OnTriggerEnter2D(PartCollider(*host.local(), c.part));
    });
    if (c.kept < 0) {
      EXPECT_FALSE(host.world->prefs().HasKey(key));
    } else {
      EXPECT_NEAR(host.world->prefs().GetFloat(key), c.kept, 1e-3f) << c.level << " run " << c.run;
    }
    EXPECT_EQ(host.world->scenes().loadPending(), *c.next != '\0') << c.level << " " << c.part;
    if (*c.next) {
      ASSERT_TRUE(games.RunUntil([&] { return host.scene() == c.next; }));
    }
  }
}

// The other player's copy on this peer.
vendle::Player& OtherPlayer(GamePeer& peer) {
  for (vendle::Player* player : peer.world->FindObjectsOfType<vendle::Player>()) {
    if (!player->isLocalPlayer()) return *player;
  }
  throw std::runtime_error("no other player");
}

// A host and one client in the first catalogue level.
struct TwoInFirstLevel : testing::Test {
  FrontDoor games;
  GamePeer& host = games.Add("host", "Ada");
  GamePeer& client = games.Add("client", "Bo");
  std::vector<vendle::LevelInfo> levels;

  void SetUp() override {
    levels = LevelManager::Levels(*host.world);
    ASSERT_TRUE(games.HostAndJoin(levels[0]));
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[0].name, 2); }));
  }
  // The pit of `peer`'s scene times a run of `seconds` by `peer`'s own pelvis.
  void FallIn(GamePeer& peer, float seconds) {
    peer.Do([&] {
      LevelManager::Instance(*peer.world)->startTime = peer.world->time().time - seconds;
      peer.Find<vendle::PitGameStart>()->OnTriggerEnter2D(PartCollider(*peer.local(), "Pelvis"));
    });
  }
};

TEST_F(TwoInFirstLevel, ThePitMovesOnOnceHoweverManyPelvisesFallInBeforeTheNextScene) {
  // A third level, which a second reaction would load.
  LevelManager::Levels(*host.world).push_back({content::kSandboxArena, false, false});
  host.Do([&] {
    auto& pit = *host.Find<vendle::PitGameStart>();
    pit.OnTriggerEnter2D(PartCollider(*host.local(), "Pelvis"));
    pit.OnTriggerEnter2D(PartCollider(OtherPlayer(host), "Pelvis"));
  });
  EXPECT_TRUE(host.world->prefs().HasKey(LevelManager::BestTimeKey(0)));
  EXPECT_FALSE(host.world->prefs().HasKey(LevelManager::BestTimeKey(1)));
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[1].name, 2); }));
  games.Run(0.5f);
  EXPECT_EQ(host.scene(), levels[1].name);
  host.Do([&] { EXPECT_EQ(LevelManager::Level(*host.world), levels[1]); });
}

TEST_F(TwoInFirstLevel, EveryClientPlaysTheLevelTheHostMovesTo) {
  struct Case {
    const char* how;
    std::function<void()> move;
    int to;
  };
  auto pause = [&] { return host.Find<vendle::PauseMenu>(); };
  for (const Case& c : {Case{"pit", [&] { FallIn(host, 60); }, 1},
                        Case{"previous", [&] { pause()->PrevLevel(); }, 0},
                        Case{"skip", [&] { pause()->SkipLevel(); }, 1},
                        Case{"restart", [&] { pause()->RestartGame(); }, 1}}) {
    host.Do(c.move);
    ASSERT_TRUE(games.RunUntil([&] { return client.world->scenes().loadPending(); })) << c.how;
    games.Tick();  // the client's first frame of the new scene
    client.Do([&] { EXPECT_EQ(LevelManager::Level(*client.world), levels[c.to]) << c.how; });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[c.to].name, 2); })) << c.how;
  }
  // The client's own pit times its run under the key of the level it is in.
  std::string gaps = LevelManager::BestTimeKey(1);
  client.world->prefs().DeleteKey(gaps);
  FallIn(client, 42);
  EXPECT_NEAR(client.world->prefs().GetFloat(gaps), 42, 1e-3f);
  EXPECT_FALSE(client.world->prefs().HasKey(LevelManager::BestTimeKey(0)));
}

TEST_F(TwoInFirstLevel, AClientJoiningInALevelPlaysThatLevel) {
  GamePeer& late = games.Add("late", "Cy");
  late.Do([&] { late.manager().Join("127.0.0.1", host.boundPort()); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[0].name, 3); }));
  late.Do([&] { EXPECT_EQ(LevelManager::Level(*late.world), levels[0]); });
}

}  // namespace
