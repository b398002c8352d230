#include "game/session/pit_game_start.h"

#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/text.h"
#include "game/common/format.h"
#include "game/player/ragdoll.h"
#include "game/session/lobby.h"
#include "game/session/run_results.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;
using vendle::LevelManager;
using vendle::RunResults;

engine::Collider2D& PartCollider(vendle::Player& player, const char* name) {
  return *player.rag->transform().Find(name)->gameObject().GetComponent<engine::Collider2D>();
}

// `peer`'s copy of the player whose own figure plays on `owner`.
vendle::Player* CopyOn(GamePeer& peer, GamePeer& owner) {
  uint32_t id = owner.local()->netId();
  engine::World::Scope scope(*peer.world);
  for (vendle::Player* player : peer.world->FindObjectsOfType<vendle::Player>()) {
    if (player->netId() == id) return player;
  }
  return nullptr;
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// A host (and clients) playing a catalogue level, ready to drop a part into the end pit.
struct PitRun {
  FrontDoor games;
  GamePeer& host;
  const char* level;

  PitRun(const char* levelName, int clients) : host(games.Add("host", "Ada")), level(levelName) {
    for (int i = 0; i < clients; ++i) games.Add("client " + std::to_string(i), "Bo" + std::to_string(i));
  }
  bool Start() {
    vendle::LevelInfo info{level, false, std::string(level) == content::kGapsLevel};
    if (!games.HostAndJoin(info)) return false;
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    return games.RunUntil([&] { return games.AllIn(level, static_cast<int>(games.size())); });
  }
  // Every peer sees the host's `part` fall into the pit after a run of `run` seconds.
  void Finish(const char* part, float run) {
    for (size_t i = 0; i < games.size(); ++i) {
      GamePeer& peer = games[i];
      peer.Do([&] {
        LevelManager::Instance(*peer.world)->startTime = peer.world->time().time - run;
        peer.Find<vendle::PitGameStart>()->OnTriggerEnter2D(PartCollider(*CopyOn(peer, host), part));
      });
    }
    games.Tick();
  }
};

TEST(EndPit, TheFirstPelvisRecordsTheBestTimeAndShowsTheResults) {
  struct Case {
    const char* level;
    float stored;  // < 0: none
    float run;
    float kept;
    const char* part;
    bool newBest;
  };
  for (Case c : {Case{content::kFirstStepsLevel, 90, 83.2f, 83.2f, "Pelvis", true},
                 Case{content::kFirstStepsLevel, 83.2f, 95, 83.2f, "Pelvis", false},
                 Case{content::kFirstStepsLevel, -1, 40, 40, "Pelvis", true},
                 Case{content::kFirstStepsLevel, 90, 10, 90, "Head", false},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", true}}) {
    SCOPED_TRACE(std::string(c.level) + " " + c.part + " " + std::to_string(c.run));
    PitRun run(c.level, 0);
    ASSERT_TRUE(run.Start());
    int index = 0;
    run.host.Do([&] { index = LevelManager::LevelIndex(*run.host.world); });
    std::string key = LevelManager::BestTimeKey(index);
    if (c.stored >= 0) run.host.world->prefs().SetFloat(key, c.stored);
    run.Finish(c.part, c.run);
    if (c.kept < 0) {
      EXPECT_FALSE(run.host.world->prefs().HasKey(key));
    } else {
      EXPECT_NEAR(run.host.world->prefs().GetFloat(key), c.kept, 1e-3f);
    }
    RunResults& results = *run.host.Find<RunResults>();
    bool pelvis = std::string(c.part) == "Pelvis";
    EXPECT_EQ(results.shown(), pelvis);
    EXPECT_FALSE(run.host.world->scenes().loadPending()) << "nothing moves on by itself";
    if (!pelvis) continue;
    EXPECT_EQ(results.levelName->text, std::string(c.level) == content::kGapsLevel ? "Gaps" : "First Steps");
    EXPECT_EQ(results.bestTime->text, "Best " + vendle::Format::Time(c.kept));
    EXPECT_EQ(Shown(results.newBest), c.newBest);
    // On the last level the menu takes the place of the next level.
    bool last = std::string(c.level) == content::kGapsLevel;
    EXPECT_EQ(Shown(results.nextButton), !last);
    EXPECT_TRUE(Shown(results.retryButton) && Shown(results.menuButton));
    EXPECT_FALSE(Shown(results.waiting));
  }
}

TEST(EndPit, TheHostsChoiceMovesEverybodyWhileClientsWait) {
  PitRun run(content::kFirstStepsLevel, 1);
  ASSERT_TRUE(run.Start());
  GamePeer& client = run.games[1];
  run.Finish("Pelvis", 30);
  RunResults& theirs = *client.Find<RunResults>();
  ASSERT_TRUE(theirs.shown());
  EXPECT_TRUE(Shown(theirs.waiting));
  EXPECT_EQ(theirs.waiting.get()->GetComponent<engine::Text>()->text, "Waiting for the host");
  EXPECT_FALSE(Shown(theirs.nextButton) || Shown(theirs.retryButton) || Shown(theirs.menuButton));
  client.Do([&] { theirs.NextLevel(); });  // a client's press changes nothing
  EXPECT_FALSE(client.world->scenes().loadPending());

  run.host.Do([&] { run.host.Find<RunResults>()->NextLevel(); });
  ASSERT_TRUE(run.games.RunUntil([&] { return run.games.AllIn(content::kGapsLevel, 2); }));
  EXPECT_FALSE(client.Find<RunResults>()->shown());

  run.Finish("Pelvis", 20);
  run.host.Do([&] { run.host.Find<RunResults>()->Retry(); });
  ASSERT_TRUE(run.games.RunUntil([&] {
    RunResults* again = client.Find<RunResults>();
    return run.games.AllIn(content::kGapsLevel, 2) && again && !again->shown();
  }));
}

}  // namespace
