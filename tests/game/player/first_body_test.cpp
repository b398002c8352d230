#include <gtest/gtest.h>

#include <cmath>

#include "content/levels/level_catalogue.h"
#include "game/player/spawnpoint.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPosition;
using testing_support::Peer;

// The first run of a timed level starts where the level says, on the host and on a client, for
// the host's figure and for the joiner's: not in the middle of the course at the origin.
TEST(FirstBody, EveryFirstBodyStandsAtTheLevelsSpawnPoint) {
  testing_support::Session session(false, {content::kFirstStepsLevel, false, false});
  Peer& host = session.StartHost("Host");
  Peer& client = session.Join("Joiner");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  engine::Vec3 spawn;
  {
    engine::World::Scope scope(*host.world);
    vendle::Spawnpoint* point = host.world->FindObjectOfType<vendle::Spawnpoint>();
    ASSERT_TRUE(point);
    spawn = point->transform().position();
  }
  ASSERT_GT(std::fabs(spawn.x), 5) << "the course's spawn lies away from the origin";
  for (Peer* on : {&host, &client}) {
    for (Peer* whose : {&host, &client}) {
      vendle::Player& copy = *on->CopyOf(*whose);
      EXPECT_EQ(copy.ragdollCount, 0) << "no respawn was asked for";
      engine::Vec3 placed = copy.lastSpawnpoint.value();
      EXPECT_EQ(placed.y, spawn.y);
      EXPECT_LT(std::fabs(placed.x - spawn.x), 2.5f) << "beside the spawn point";
      EXPECT_LT(std::fabs(BodyPosition(copy).x - placed.x), 2) << copy.nickname->value_or("?");
    }
  }
}

}  // namespace
