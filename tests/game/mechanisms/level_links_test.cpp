#include "game/mechanisms/level_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/levels/level_objects.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_lamp.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/linked_switch.h"
#include "game/mechanisms/logic.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::GameObject;
using vendle::Level;
using vendle::LevelLink;

// A level of the game's own pieces built on one World as a level file builds it, each
// entry's object in entry order.
struct BuiltLevel {
  engine::World world{testing_support::Quiet()};
  engine::World::Scope scope{world};
  Level level;
  std::vector<GameObject*> built;

  explicit BuiltLevel(std::vector<std::string> names) {
    content::Install(world);
    float x = 0;
    for (std::string& name : names) {
      level.levelObjects.push_back({std::move(name), {x += 3, 0}});
      built.push_back(vendle::SpawnLevelObject(world, level.levelObjects.back()));
    }
  }
  template <class T>
  T* Get(size_t index) {
    return built[index]->GetComponentInChildren<T>();
  }
  // The follower a link put on the switchable of the piece, or nullptr.
  vendle::LinkedSwitch* FollowerOf(size_t index) {
    return Get<vendle::LinkedSwitch>(index);
  }
};

TEST(LevelLinks, EachLinkIsMadeOrFailsAloneWithWhatIsWrong) {
  BuiltLevel f({"Button", "Door", "AND Gate", "Lever", "Lamp", "Crate", "Flame Jet", "OR Gate"});
  f.built.push_back(nullptr);  // an entry whose template was missing
  f.level.links = {
      {1, 0, 0},  // the door opens with the button
      {2, 0, 0},  // the gate takes the button...
      {2, 1, 3},  // ...and the lever
      {1, 0, 9},  // no piece 9
      {5, 0, 0},  // a crate takes nothing
      {2, 1, 4},  // a lamp gives nothing
      {7, 0, 2},  // a gate takes no gate
      {7, 2, 0},  // a gate has two inputs
      {4, 0, 4},  // nor does anything feed itself
      {1, 0, 3},  // the door's input has its link
      {3, 0, 8},  // an entry that was not built
      {6, 0, 3},  // the flame jet burns with the lever instead of its clock
      {4, 0, 2},  // the lamp shows the gate
  };
  std::vector<std::string> failures = vendle::RebuildLinks(f.world, f.built, f.level);

  const std::vector<std::string> expected = {
      "Link 4 left out: the level has no piece at index 9.",
      "Link 5 left out: The Crate takes no link.",
      "Link 6 left out: The Lamp gives no signal.",
      "Link 7 left out: A gate's result cannot feed the OR Gate; link a button, lever or clock.",
      "Link 8 left out: The OR Gate has 2 inputs.",
      "Link 9 left out: A piece cannot feed itself.",
      "Link 10 left out: input 1 of the Door is linked already.",
      "Link 11 left out: the level has no piece at index 8.",
  };
  EXPECT_EQ(failures, expected);

  auto* button = f.Get<vendle::LevelButton>(0);
  auto* lever = f.Get<vendle::LevelLever>(3);
  auto* gate = f.Get<vendle::Logic>(2);
  ASSERT_NE(f.FollowerOf(1), nullptr);
  EXPECT_EQ(f.FollowerOf(1)->output.get(), button);
  EXPECT_EQ(f.FollowerOf(1)->target.get(), f.Get<vendle::LevelDoor>(1));
  ASSERT_EQ(gate->logicOutputs.size(), 2u);
  EXPECT_EQ(gate->logicOutputs[0].get(), button);
  EXPECT_EQ(gate->logicOutputs[1].get(), lever);
  ASSERT_NE(f.FollowerOf(4), nullptr);
  EXPECT_EQ(f.FollowerOf(4)->gate.get(), gate);
  EXPECT_EQ(f.FollowerOf(4)->target.get(), f.Get<vendle::LevelLamp>(4));
  auto* jet = f.Get<vendle::Logic>(6);
  ASSERT_EQ(jet->logicOutputs.size(), 1u);
  EXPECT_EQ(jet->logicOutputs[0].get(), lever);
  EXPECT_EQ(f.FollowerOf(5), nullptr);
  EXPECT_TRUE(f.Get<vendle::Logic>(7)->logicOutputs.empty());
}

}  // namespace
