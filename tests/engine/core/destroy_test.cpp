/*
 * Checks when World takes away the objects and components it is asked to destroy, seen through Ref
 * handles that read empty once their target is gone. Destroy records a request, and the removal
 * itself happens in a Tick, at the end of the frame or after a delay in game time. The tests hold
 * Refs across Tick, as a plain reference would dangle there.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::World;

class Plain : public Component {};

using testing_support::Quiet;

TEST(Destroy, RefReadsEmptyOnceTheObjectIsGoneAtTheEndOfTheFrame) {
  World world(Quiet());
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  Ref<GameObject> parentRef(parent);
  Ref<Plain> childComponent(child.AddComponent<Plain>());

  world.Destroy(parent);
  EXPECT_TRUE(parentRef) << "removal waits for the end of the frame";
  // The request reaches the child's component at once, though it was made for the parent.
  EXPECT_TRUE(childComponent->destroyRequested());
  world.Tick(0.02f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childComponent) << "children go with their parent";
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destroy, DelayCountsGameTime) {
  World world(Quiet());
  GameObject& object = world.CreateObject("object");
  Ref<GameObject> ref(object);
  world.Destroy(object, 0.5f);
  // A delayed request does not mark the object while the delay still runs.
  EXPECT_FALSE(object.destroyRequested());
  for (int frame = 0; frame < 24; ++frame) world.Tick(0.02f);
  EXPECT_TRUE(ref) << "0.48 s passed";
  world.time().timeScale = 0;
  for (int frame = 0; frame < 10; ++frame) world.Tick(0.02f);
  EXPECT_TRUE(ref) << "a paused clock holds the removal back";
  world.time().timeScale = 1;
  // The 25th counted frame brings game time to 0.5 s; the ten paused frames added nothing.
  world.Tick(0.02f);
  EXPECT_FALSE(ref);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
  World world(Quiet());
  GameObject& object = world.CreateObject("object");
  Plain& plain = object.AddComponent<Plain>();
  Ref<Plain> ref(plain);
  world.Destroy(plain);
  world.Tick(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(object.GetComponent<Plain>(), nullptr);
  EXPECT_EQ(object.components().size(), 1u) << "only the Transform is left";
}

TEST(Destroy, AskedTwiceInOneFrameEndsOnce) {
  class CountsDestroys : public Component {
   public:
    explicit CountsDestroys(int& count) : count_(count) {}
    void OnDestroy() override { ++count_; }

   private:
    int& count_;
  };
  // Declared before the World, since the component writes to it through a reference.
  int destroyed = 0;
  World world(Quiet());
  GameObject& object = world.CreateObject("object");
  auto& component = object.AddComponent<CountsDestroys>(destroyed);
  world.Destroy(component);
  world.Destroy(component);
  // Removing the object also takes the component that was already asked for, a second way to reach
  // the same OnDestroy.
  world.Destroy(object);
  world.Destroy(object);
  world.Tick(0.02f);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destroy, RefToNullAndUpcast) {
  World world(Quiet());
  Ref<Plain> empty;
  EXPECT_FALSE(empty);
  Plain& plain = world.CreateObject("object").AddComponent<Plain>();
  Ref<Component> base = Ref<Plain>(plain);
  EXPECT_EQ(base.get(), &plain);
}

}  // namespace
