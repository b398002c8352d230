#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

// A destroyed World is never left behind as the current one, so the next World becomes
// current instead of a dangling pointer.
TEST(WorldCurrent, ADestroyedWorldIsNoLongerCurrent) {
  ASSERT_FALSE(engine::World::HasCurrent());
  auto first = std::make_unique<engine::World>(testing_support::Quiet());
  ASSERT_EQ(&engine::World::Current(), first.get());
  first->Tick(0.02f);
  first.reset();
  EXPECT_FALSE(engine::World::HasCurrent());
  engine::World second(testing_support::Quiet());
  EXPECT_EQ(&engine::World::Current(), &second);
}

}  // namespace
