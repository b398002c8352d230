#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/level_manager.h"
#include "game/common/teams.h"
#include "game/levels/level_objects.h"
#include "game/player/spawnpoint.h"
#include "game/session/pit_game_start.h"
#include "game/session/run_results.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;
using vendle::LevelInfo;
using vendle::LevelManager;

struct Entry {
  LevelInfo info;
  bool level;  // a numbered level, else an arena
};

// Every catalogue entry, the numbered levels first: whatever the catalogue holds.
std::vector<Entry> Catalogue() {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  std::vector<Entry> entries;
  for (const LevelInfo& level : LevelManager::Levels(world)) entries.push_back({level, true});
  for (const LevelInfo& arena : LevelManager::Arenas(world)) entries.push_back({arena, false});
  return entries;
}

std::string Errors(engine::World& world) {
  std::string text;
  for (const engine::LogLine& line : world.log().lines()) {
    if (line.level == engine::LogLevel::kError) text += "  " + line.text + "\n";
  }
  return text;
}

// A host in the first team and a client in the second (no team outside team levels), both in
// the entry's scene with a body.
struct Played {
  Session session;
  Peer& host;
  Peer& client;
  bool ready = false;

  explicit Played(const LevelInfo& info)
      : session(false, info), host(InTeam(session.StartHost("Host"), info.teams, 1)),
        client(InTeam(session.Join("Ann"), info.teams, 2)) {
    session.Run(0.5f);
    // A team level grants the first body on request.
    for (Peer* peer : {&host, &client}) {
      if (info.teams && peer->local()) vendle::Player::cmdAskForRespawn(*peer->local());
    }
    ready = session.RunUntilEveryoneHasABody();
  }

  static Peer& InTeam(Peer& peer, bool teams, int team) {
    vendle::Player::SelectedTeam(*peer.world) = teams ? team : 0;
    return peer;
  }
};

// Each entry builds on a host and a client without an error and has a spawn point for each
// team it is played by, where no figure comes to harm.
TEST(CatalogueTable, EveryEntryBuildsOnHostAndClientWithASafeSpawnForEachTeam) {
  for (const Entry& entry : Catalogue()) {
    SCOPED_TRACE(entry.info.name);
    Played played(entry.info);
    ASSERT_TRUE(played.ready);
    played.session.Run(3);
    for (Peer* peer : {&played.host, &played.client}) {
      engine::World::Scope scope(*peer->world);
      EXPECT_EQ(peer->world->log().Count(engine::LogLevel::kError), 0) << Errors(*peer->world);
      EXPECT_EQ(peer->world->scenes().activeScene().name, entry.info.name);
    }
    engine::World& host = *played.host.world;
    engine::World::Scope scope(host);
    std::vector<int> teams;
    if (!entry.info.teams) teams = {0};
    for (int team = 1; entry.info.teams && team <= vendle::kTeamCount; ++team) teams.push_back(team);
    std::vector<vendle::Spawnpoint*> spawns = host.FindObjectsOfType<vendle::Spawnpoint>();
    for (int team : teams) {
      EXPECT_NE(vendle::Spawnpoint::Choose(spawns, team), nullptr) << "no spawn point of team " << team;
    }
    for (Peer* whose : {&played.host, &played.client}) {
      EXPECT_FLOAT_EQ(played.host.CopyOf(*whose)->Health(), 1) << "the spawn is safe";
    }
    if (!entry.level) {
      EXPECT_EQ(host.FindObjectOfType<vendle::PitGameStart>(), nullptr) << "an arena has no end";
    }
  }
}

// Every numbered level is a timed run to its end pit.
TEST(CatalogueTable, EveryLevelEndsInAnEndPit) {
  for (const Entry& entry : Catalogue()) {
    if (!entry.level) continue;
    SCOPED_TRACE(entry.info.name);
    Played played(entry.info);
    ASSERT_TRUE(played.ready);
    engine::World::Scope scope(*played.host.world);
    EXPECT_NE(played.host.world->FindObjectOfType<vendle::PitGameStart>(), nullptr);
  }
}

// The levels follow each other by offset, from any arena into the first, and the last one has
// no next.
TEST(CatalogueTable, TheLevelsAreReachedOneAfterAnotherFromTheLastArenaOn) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  const auto levels = LevelManager::Levels(world);
  const auto arenas = LevelManager::Arenas(world);
  ASSERT_FALSE(levels.empty());
  ASSERT_FALSE(arenas.empty());
  LevelManager::SetLevel(world, arenas.back());
  ASSERT_TRUE(LevelManager::HasLevelOffset(world, 1));
  EXPECT_EQ(LevelManager::GetLevelOffset(world, 1), levels.front());
  EXPECT_FALSE(LevelManager::HasLevelOffset(world, -1));
  for (size_t i = 0; i + 1 < levels.size(); ++i) {
    LevelManager::SetLevel(world, levels[i]);
    ASSERT_TRUE(LevelManager::HasLevelOffset(world, 1)) << levels[i].name;
    EXPECT_EQ(LevelManager::GetLevelOffset(world, 1), levels[i + 1]) << levels[i].name;
  }
  LevelManager::SetLevel(world, levels.back());
  EXPECT_FALSE(LevelManager::HasLevelOffset(world, 1));
}

// The pelvis of the host's figure, carried body and all into the last level's end pit.
TEST(CatalogueTable, ThePitOfTheLastLevelRecordsTheTimeAndLoadsNothing) {
  const std::vector<Entry> entries = Catalogue();
  const Entry* last = nullptr;
  int index = -1;
  for (const Entry& entry : entries) index += entry.level ? 1 : 0;
  for (const Entry& entry : entries) {
    if (entry.level) last = &entry;
  }
  ASSERT_NE(last, nullptr);
  Played played(last->info);
  ASSERT_TRUE(played.ready);
  engine::World& host = *played.host.world;
  const std::string key = LevelManager::BestTimeKey(index);
  {
    engine::World::Scope scope(host);
    EXPECT_FALSE(host.prefs().HasKey(key));
    auto* pit = host.FindObjectOfType<vendle::PitGameStart>();
    ASSERT_NE(pit, nullptr);
    vendle::Ragdoll& body = *played.host.local()->rag;
    engine::Vec2 pelvis = testing_support::BodyPart(*played.host.local(), "Pelvis")
                              ->GetComponent<engine::Rigidbody2D>()
                              ->position();
    engine::Vec2 shift = pit->transform().position().xy() - pelvis;
    for (auto* part : body.GetComponentsInChildren<engine::Rigidbody2D>()) {
      part->SetPosition(part->position() + shift);
      part->SetVelocity({});
    }
  }
  played.session.Run(2);
  engine::World::Scope scope(host);
  EXPECT_TRUE(host.prefs().HasKey(key)) << "the run's time is recorded";
  EXPECT_EQ(host.scenes().activeScene().name, last->info.name) << "nothing is loaded";
  vendle::RunResults* results = vendle::RunResults::Find(host);
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->shown());
  EXPECT_FALSE(results->nextButton->activeSelf()) << "no level follows the last";
}

// Every template a level can be built from is met in at least one numbered level: the root of
// each copy a level's scene places remembers its template.
// Disabled until the levels still to come (the wheel and ship, mines and dynamite, the siege
// engines) place the templates no level uses yet.
TEST(CatalogueTable, DISABLED_EveryLevelTemplateAppearsInANumberedLevel) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  content::EnsureLevelManager(world);
  std::set<std::string> placed;
  for (const LevelInfo& level : LevelManager::Levels(world)) {
    world.scenes().LoadScene(level.name);
    world.Tick(0.02f);
    ASSERT_EQ(world.scenes().activeScene().name, level.name);
    for (const engine::GameObject* root : world.roots()) {
      if (root->prefab()) placed.insert(root->prefab()->path);
    }
  }
  for (const engine::Prefab* prefab : vendle::LevelPrefabs(world.resources())) {
    EXPECT_TRUE(placed.contains(prefab->path)) << prefab->path << " is in no numbered level";
  }
}

}  // namespace
