#include "game/session/pit_game_start.h"

#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "engine/physics/collider2d.h"
#include "game/player/ragdoll.h"
#include "game/session/lobby.h"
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
  };
  for (Case c : {Case{content::kFirstStepsLevel, 90, 83.2f, 83.2f, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, 83.2f, 95, 83.2f, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, -1, 40, 40, "Pelvis", content::kGapsLevel},
                 Case{content::kFirstStepsLevel, 90, 10, 90, "Head", ""},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", ""}}) {
    FrontDoor games;
    GamePeer& host = games.Add("host", "Ada");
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

}  // namespace
