/*
 * Checks that a component destroyed twice before the next tick gets OnDestroy once and is then
 * gone from its object.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"

namespace engine {
namespace {

class CountsDestroys : public Component {
 public:
  explicit CountsDestroys(int& count) : count_(count) {}
  void OnDestroy() override { ++count_; }

 private:
  // A reference to the test's own counter, because the component no longer exists when the count
  // is read.
  int& count_;
};

TEST(WorldDestroy, ComponentDestroyedTwiceInOneFrameEndsOnce) {
  WorldSettings settings;
  settings.dataFolder = std::filesystem::temp_directory_path() / "vendle-core-tests";
  settings.echoLog = false;
  World world(settings);
  int destroyed = 0;
  GameObject& object = world.CreateObject("Object");
  CountsDestroys& component = object.AddComponent<CountsDestroys>(destroyed);
  world.Destroy(component);
  world.Destroy(component);
  world.Tick(0.02f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(object.GetComponent<CountsDestroys>(), nullptr);
}

}  // namespace
}  // namespace engine
