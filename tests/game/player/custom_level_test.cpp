/*
 * Loads hand-written levels into a single world and counts which templates left a copy there. The
 * fixture installs the game's content first, since the entries name templates that the world must
 * know.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "game/player/custom_level.h"
#include "tests/support/quiet_world.h"

namespace {

using vendle::Level;
using vendle::LevelObject;

// Counts root objects only, by their exact name; each match adds 1.
int CopiesOf(engine::World& world, const std::string& prefabName) {
  int count = 0;
  for (engine::GameObject* root : world.roots()) count += root->name == prefabName + "(Clone)";
  return count;
}

struct OnePeer : testing::Test {
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope{world};
  void SetUp() override { content::Install(world); }
};

TEST_F(OnePeer, AnUnknownTemplateStopsTheLevelThereAndKeepsWhatCameBefore) {
  const Level level{{{"Block", {0, 0}}, {"Wall", {2, 0}}, {"No Such Piece", {4, 0}}, {"Ramp", {6, 0}}}};
  vendle::CustomLevelBuild build = vendle::LoadCustomLevel(world, level, false);
  // Two entries were done before the unknown name. Loading stops at it, so the Ramp after it must
  // not appear.
  EXPECT_EQ(build.entries, 2u);
  EXPECT_NE(build.failure.find("\"No Such Piece\""), std::string::npos) << build.failure;
  EXPECT_EQ(CopiesOf(world, "Block"), 1);
  EXPECT_EQ(CopiesOf(world, "Wall"), 1);
  EXPECT_EQ(CopiesOf(world, "Ramp"), 0);
}

TEST_F(OnePeer, AClientLeavesNetworkedPiecesToTheHostsSpawns) {
  const Level level{{{"Crate", {0, 0}}, {"Block", {2, 0}}, {"Pistol", {4, 0}}}};
  vendle::CustomLevelBuild build = vendle::LoadCustomLevel(world, level, false);
  // Networked pieces count as handled though the client builds no copy of them: all three entries
  // are counted, but only the Block stands in the world.
  EXPECT_EQ(build.entries, 3u);
  EXPECT_TRUE(build.failure.empty());
  EXPECT_EQ(CopiesOf(world, "Block"), 1);
  EXPECT_EQ(CopiesOf(world, "Crate"), 0);
  EXPECT_EQ(CopiesOf(world, "Pistol"), 0);
}

// Whether a template is networked is known without building it; the mark must say what a
// copy is.
TEST_F(OnePeer, EveryTemplatesNetworkedMarkSaysWhatItsCopiesAre) {
  for (const engine::Prefab* prefab : world.resources().LoadAll("", true)) {
    engine::GameObject& copy = world.Instantiate(*prefab);
    EXPECT_EQ(prefab->networked, copy.GetComponent<engine::NetworkIdentity>() != nullptr)
        << prefab->path;
    world.Destroy(copy);
    // The tick lets the destroyed copy go before the next template is built, so that copies do not
    // pile up.
    world.Tick(1.0f / 60);
  }
}

}  // namespace
