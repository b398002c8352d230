#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

// No World is current by being made: a static reached from outside a tick names the World
// it acts on, or fails loudly instead of picking the first World ever made.
TEST(WorldCurrent, OnlyATickOrAScopeMakesAWorldCurrent) {
  engine::World host(testing_support::Quiet());
  engine::World client(testing_support::Quiet());
  EXPECT_FALSE(engine::World::HasCurrent());
  {
    engine::World::Scope scope(client);
    EXPECT_EQ(&engine::World::Current(), &client);
    {
      engine::World::Scope inner(host);
      EXPECT_EQ(&engine::World::Current(), &host);
    }
    EXPECT_EQ(&engine::World::Current(), &client);
    host.Tick(0.02f);
    EXPECT_EQ(&engine::World::Current(), &client) << "a tick restores the World around it";
  }
  EXPECT_FALSE(engine::World::HasCurrent());
}

TEST(WorldCurrentDeathTest, CurrentWithoutAWorldAborts) {
  engine::World world(testing_support::Quiet());
  EXPECT_DEATH(engine::World::Current(), "no World is ticking or in scope");
}

}  // namespace
