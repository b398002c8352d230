/*
 * Plays catalogue levels to their end pit with a host and its clients, and checks the stored best
 * time, the results panel and the move to the next level. PitRun brings the peers from the lobby
 * into a level; FallIn then backdates the run's start and calls the pit's trigger by hand, so no
 * figure has to fall and run times can be chosen. Best times are read back from a peer's prefs
 * under a key made from the level's index. The level must have started before a part can fall in.
 */
#include "game/session/pit_game_start.h"

#include <gtest/gtest.h>

#include "content/levels/level_catalogue.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/text.h"
#include "game/common/format.h"
#include "game/player/ragdoll.h"
#include "game/session/lobby.h"
#include "game/session/pause_menu.h"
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
  // The net id is what a player's copies in different worlds share; a pointer from one world would
  // not match in the other.
  uint32_t id = owner.local()->netId();
  engine::World::Scope scope(*peer.world);
  for (vendle::Player* player : peer.world->FindObjectsOfType<vendle::Player>()) {
    if (player->netId() == id) return player;
  }
  // FallIn dereferences the result unchecked, so the owner's player must have spawned on both
  // peers first.
  return nullptr;
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// A host (and clients) playing a catalogue level, ready to drop a part into the end pit.
struct PitRun {
  // Declared before host, because members are initialised in this order and host refers into
  // games.
  FrontDoor games;
  GamePeer& host;
  const char* level;

  // The host is added first, so games[0] is the host and clients start at games[1].
  PitRun(const char* levelName, int clients) : host(games.Add("host", "Ada")), level(levelName) {
    for (int i = 0; i < clients; ++i) games.Add("client " + std::to_string(i), "Bo" + std::to_string(i));
  }
  bool Start() {
    vendle::LevelInfo info{level, false, std::string(level) == content::kGapsLevel};
    if (!games.HostAndJoin(info)) return false;
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    return games.RunUntil([&] { return games.AllIn(level, static_cast<int>(games.size())); });
  }
  // The pit of `peer`'s scene times a run of `seconds` by `owner`'s figure's `part`.
  void FallIn(GamePeer& peer, GamePeer& owner, const char* part, float seconds) {
    peer.Do([&] {
      // Backdating gives the run its length: at world time 100, 83.2 seconds put the start at
      // 16.8. The trigger follows in the same call, so no frame adds to the time.
      LevelManager::Instance(*peer.world)->startTime = peer.world->time().time - seconds;
      peer.Find<vendle::PitGameStart>()->OnTriggerEnter2D(PartCollider(*CopyOn(peer, owner), part));
    });
  }
  // Every peer sees the host's `part` fall into the pit after a run of `run` seconds.
  void Finish(const char* part, float run) {
    for (size_t i = 0; i < games.size(); ++i) FallIn(games[i], host, part, run);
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
    bool next;             // the host is offered the next level
    size_t catalogue = 0;  // the levels kept in the catalogue; 0: all
  };
  // With 90 stored, a run of 83.2 becomes the best; with 83.2 stored, a run of 95 leaves it alone.
  // The head's 10 would beat 90 but must not count. Gaps appears twice: in the full catalogue a
  // level follows it, while in one cut to two levels it is the last.
  for (Case c : {Case{content::kFirstStepsLevel, 90, 83.2f, 83.2f, "Pelvis", true, true},
                 Case{content::kFirstStepsLevel, 83.2f, 95, 83.2f, "Pelvis", false, true},
                 Case{content::kFirstStepsLevel, -1, 40, 40, "Pelvis", true, true},
                 Case{content::kFirstStepsLevel, 90, 10, 90, "Head", false, true},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", true, true},
                 Case{content::kGapsLevel, -1, 50, 50, "Pelvis", true, false, 2}}) {  // the last level
    SCOPED_TRACE(std::string(c.level) + " " + c.part + " " + std::to_string(c.run));
    PitRun run(c.level, 0);
    if (c.catalogue > 0) LevelManager::Levels(*run.host.world).resize(c.catalogue);
    ASSERT_TRUE(run.Start());
    int index = 0;
    run.host.Do([&] { index = LevelManager::LevelIndex(*run.host.world); });
    std::string key = LevelManager::BestTimeKey(index);
    if (c.stored >= 0) run.host.world->prefs().SetFloat(key, c.stored);
    run.Finish(c.part, c.run);
    EXPECT_NEAR(run.host.world->prefs().GetFloat(key), c.kept, 1e-3f);
    RunResults& results = *run.host.Find<RunResults>();
    bool pelvis = std::string(c.part) == "Pelvis";
    EXPECT_EQ(results.shown(), pelvis);
    EXPECT_FALSE(run.host.world->scenes().loadPending()) << "nothing moves on by itself";
    if (!pelvis) continue;
    EXPECT_EQ(results.levelName->text, std::string(c.level) == content::kGapsLevel ? "Gaps" : "First Steps");
    // The best time is shown even when this run missed it: after 95 seconds the line still gives
    // 83.2.
    EXPECT_EQ(results.bestTime->text, "Best " + vendle::Format::Time(c.kept));
    EXPECT_EQ(Shown(results.newBest), c.newBest);
    // On the last level the menu takes the place of the next level.
    EXPECT_EQ(Shown(results.nextButton), c.next);
    EXPECT_TRUE(Shown(results.retryButton) && Shown(results.menuButton));
    EXPECT_FALSE(Shown(results.waiting));
  }
}

// A host and one client in the first catalogue level.
struct TwoInFirstLevel : testing::Test {
  PitRun run{content::kFirstStepsLevel, 1};
  FrontDoor& games = run.games;
  GamePeer& host = run.host;
  GamePeer& client = games[1];
  std::vector<vendle::LevelInfo> levels;

  void SetUp() override {
    levels = LevelManager::Levels(*host.world);
    // Tests here use indexes 0 and 1 for First Steps and the level after it, so First Steps has to
    // lead the catalogue.
    ASSERT_EQ(levels[0].name, content::kFirstStepsLevel);
    ASSERT_TRUE(run.Start());
  }
};

TEST_F(TwoInFirstLevel, TheHostsChoiceMovesEverybodyWhileClientsWait) {
  run.Finish("Pelvis", 30);
  RunResults& theirs = *client.Find<RunResults>();
  ASSERT_TRUE(theirs.shown());
  EXPECT_TRUE(Shown(theirs.waiting));
  EXPECT_EQ(theirs.waiting.get()->GetComponent<engine::Text>()->text, "Waiting for the host");
  EXPECT_FALSE(Shown(theirs.nextButton) || Shown(theirs.retryButton) || Shown(theirs.menuButton));
  client.Do([&] { theirs.NextLevel(); });  // a client's press changes nothing
  EXPECT_FALSE(client.world->scenes().loadPending());

  host.Do([&] { host.Find<RunResults>()->NextLevel(); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(content::kGapsLevel, 2); }));
  // Looked up again, since theirs came from the scene that has just been replaced.
  EXPECT_FALSE(client.Find<RunResults>()->shown());

  run.Finish("Pelvis", 20);
  host.Do([&] { host.Find<RunResults>()->Retry(); });
  // A retry loads the same scene, so its name proves nothing; hidden results are the sign that the
  // new scene is there. The lookup may find nothing while it loads.
  ASSERT_TRUE(games.RunUntil([&] {
    RunResults* again = client.Find<RunResults>();
    return games.AllIn(content::kGapsLevel, 2) && again && !again->shown();
  }));
}

TEST_F(TwoInFirstLevel, ThePitEndsTheRunOnceHoweverManyPelvisesFallIn) {
  run.FallIn(host, host, "Pelvis", 60);
  // Thirty seconds would beat sixty, so a second finish that counted would show in both the stored
  // time and the label.
  run.FallIn(host, client, "Pelvis", 30);
  EXPECT_NEAR(host.world->prefs().GetFloat(LevelManager::BestTimeKey(0)), 60, 1e-3f);
  EXPECT_EQ(host.Find<RunResults>()->runTime->text, "Time " + vendle::Format::Time(60));
  host.Do([&] { host.Find<RunResults>()->NextLevel(); });
  run.FallIn(host, client, "Pelvis", 30);  // before the next scene
  // A pelvis landing while the load is pending must not store a time under the next level's key.
  EXPECT_FALSE(host.world->prefs().HasKey(LevelManager::BestTimeKey(1)));
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[1].name, 2); }));
  // Extra time for a second move to show itself, had the late pelvis caused one.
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
  auto next = [&] {
    run.FallIn(host, host, "Pelvis", 60);
    host.Find<RunResults>()->NextLevel();
  };
  // The cases build on each other, so their order matters: the level index goes from 0 to 1, back
  // to 0, to 1 again, and stays at 1 on the restart.
  for (const Case& c : {Case{"results", next, 1},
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
  run.FallIn(client, client, "Pelvis", 42);
  EXPECT_NEAR(client.world->prefs().GetFloat(gaps), 42, 1e-3f);
  // A client still counting itself in the first level would have stored its time here.
  EXPECT_FALSE(client.world->prefs().HasKey(LevelManager::BestTimeKey(0)));
}

TEST_F(TwoInFirstLevel, AClientJoiningInALevelPlaysThatLevel) {
  GamePeer& late = games.Add("late", "Cy");
  // The start was pressed before this peer existed, so it has to learn the level from the host on
  // joining.
  late.Do([&] { late.manager().Join("127.0.0.1", host.boundPort()); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(levels[0].name, 3); }));
  late.Do([&] { EXPECT_EQ(LevelManager::Level(*late.world), levels[0]); });
}

}  // namespace
