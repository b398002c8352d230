/*
 * Checks how a transform combines its local values with those of its parents, and how setting a
 * world value is worked back into a local one. The tests build small parent and child trees,
 * change one side and read the other, covering rotation, scale, mirroring, re-parenting and
 * sibling order. The last test covers the version counters by which a reader notices that a pose
 * or scale has changed.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Compares with a tolerance because turning by an angle goes through floating-point sine and
// cosine, which rarely give exact values.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, ChildFollowsParentPoseAndScale) {
  World world;
  auto& parent = world.CreateObject("parent").transform();
  auto& child = world.CreateObject("child", &parent).transform();
  parent.SetLocalPosition({1, 2, -10});
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(10);

  // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (1, 2) to (1, 4).
  ExpectNear(child.position(), {1, 4, -10});
  EXPECT_NEAR(child.rotation(), 100, 1e-4f);
  EXPECT_NEAR(child.right().x, engine::Rotate({1, 0}, 100).x, 1e-5f);
  EXPECT_NEAR(parent.up().x, -1, 1e-5f);

  // The same steps undone in reverse: (-3, 2) less (1, 2) is (-4, 0), turned back by 90 degrees it
  // is (0, 4), and halved it is (0, 2).
  child.SetPosition({-3, 2, -10});
  ExpectNear(child.localPosition(), {0, 2, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -1, 2})), {3, -1, 2});
}

TEST(Transform, MirroredParentTurnsChildrenTheOtherWay) {
  World world;
  auto& parent = world.CreateObject("parent").transform();
  auto& child = world.CreateObject("child", &parent).transform();
  parent.SetLocalScale({-1, 1, 1});
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalRotation(30);
  ExpectNear(child.position(), {-1, 0, 0});
  EXPECT_NEAR(child.rotation(), -30, 1e-4f);
  // The mirror flips the sign in both directions: a local 30 reads as -30 in the world, so asking
  // for -45 in the world has to store 45 locally.
  child.SetRotation(-45);
  EXPECT_NEAR(child.localRotation(), 45, 1e-4f);
}

TEST(Transform, ReparentKeepsTheWorldPoseAndOrder) {
  World world;
  auto& a = world.CreateObject("a").transform();
  auto& b = world.CreateObject("b").transform();
  auto& c = world.CreateObject("c").transform();
  a.SetLocalPosition({5, 0, 0});
  a.SetLocalRotation(45);
  b.SetLocalPosition({1, 1, 0});
  b.SetParent(&a);
  c.SetParent(&a, /*worldPositionStays=*/false);
  // b keeps its world place because SetParent does so by default. c passed false, so its local
  // zero now counts from a and it jumps to a's position.
  ExpectNear(b.position(), {1, 1, 0});
  ExpectNear(c.position(), {5, 0, 0});
  EXPECT_EQ(a.GetChild(0), &b);
  EXPECT_EQ(c.GetSiblingIndex(), 1);
  c.SetSiblingIndex(0);
  EXPECT_EQ(a.GetChild(0), &c);
  a.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(a.parent(), nullptr);
}

// Each reader compares the counts with the ones it last saw, so a change is news to all.
TEST(TransformTest, ChangeCountsTellPoseAndScaleChangesOfTheObjectAndItsParents) {
  // Both flags are about the child's counters, whichever of the two transforms the change is
  // applied to.
  struct Case {
    const char* change;
    void (*apply)(Transform& parent, Transform& child);
    bool poseChanged;
    bool scaleChanged;
  };
  // A scale change counts as a pose change too, while writing the scale already held counts as
  // neither. Re-parenting moves the pose counter even though the world pose stays the same.
  const Case cases[] = {
      {"parent moved",
       [](Transform& p, Transform&) {
         p.Translate({1, 0, 0});
       },
       true, false},
      {"parent turned", [](Transform& p, Transform&) { p.Rotate(30); }, true, false},
      {"parent scaled",
       [](Transform& p, Transform&) {
         p.SetLocalScale({2, 1, 1});
       },
       true, true},
      {"child scaled",
       [](Transform&, Transform& c) {
         c.SetLocalScale({1, 3, 1});
       },
       true, true},
      {"same scale again",
       [](Transform& p, Transform&) {
         p.SetLocalScale({1, 1, 1});
       },
       false, false},
      {"re-parented, world pose kept", [](Transform&, Transform& c) { c.SetParent(nullptr, true); },
       true, false},
  };
  for (const Case& test : cases) {
    engine::World world(testing_support::Quiet());
    Transform& parent = world.CreateObject("Parent").transform();
    Transform& child = world.CreateObject("Child", &parent).transform();
    // Read after the child has been parented, so the setup does not count as a change. Only a
    // difference is tested, not by how much a counter moves.
    const uint32_t pose = child.poseVersion();
    const uint32_t scale = child.scaleVersion();
    test.apply(parent, child);
    EXPECT_EQ(child.poseVersion() != pose, test.poseChanged) << test.change;
    EXPECT_EQ(child.scaleVersion() != scale, test.scaleChanged) << test.change;
  }
}

}  // namespace
