/*
 * Checks the ray and overlap queries against a fixed row of four boxes, built anew by SetUp() for
 * each test. Tables of cases compare collider names, so an expectation reads as a list of what was
 * found. Ray results keep their order, which is part of the contract, while overlap results are
 * sorted first. The remaining tests cover hit details, hits kept across frames, turned boxes and
 * bodies that move.
 */
#include <algorithm>
#include <ostream>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

// Along the x axis: a body on layer 0 at x 2, a box on layer 2 at x 4, a box on layer 5 at
// x 6 and a trigger at x 8; all 1 x 1.
class QueryTest : public PhysicsTest {
 protected:
  // The boxes reach 0.5 to either side of their centres, so they cover x 1.5 to 2.5, 3.5 to 4.5,
  // 5.5 to 6.5 and 7.5 to 8.5. Without gravity the one dynamic body stays on the axis.
  void SetUp() override {
    physics.SetGravity({0, 0});
    BodyBox("Near", {2, 0});
    Box("Hidden", {4, 0}).layer = 2;
    Box("Far", {6, 0}).layer = 5;
    Box("Trigger", {8, 0}).GetComponent<Collider2D>()->SetIsTrigger(true);
  }

  std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : hits) names.push_back(hit.collider->name());
    return names;
  }
  // Sorts the names, so no test depends on the order in which an overlap query finds its
  // colliders.
  std::vector<std::string> Names(std::vector<Collider2D*> colliders) {
    std::vector<std::string> names;
    for (Collider2D* collider : colliders) names.push_back(collider->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct RayCase {
  const char* name;
  Vec2 origin, direction;
  float distance;
  uint32_t mask;
  std::vector<std::string> hits;
};
void PrintTo(const RayCase& c, std::ostream* out) {
  *out << c.name;
}

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsInOrderOfDistanceWithinTheMask) {
  const RayCase& c = GetParam();
  auto all = physics.RaycastAll(c.origin, c.direction, c.distance, c.mask);
  EXPECT_EQ(Names(all), c.hits);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
  RaycastHit2D nearest = physics.Raycast(c.origin, c.direction, c.distance, c.mask);
  // Also guards the line below: front() is reached only when the expected list has an entry.
  ASSERT_EQ(static_cast<bool>(nearest), !c.hits.empty());
  if (nearest) {
    EXPECT_EQ(nearest.collider->name(), c.hits.front());
  }
}

constexpr uint32_t kAll = Physics2D::kAllLayers;
constexpr uint32_t kDefault = Physics2D::kDefaultRaycastLayers;

// Near begins at x 1.5 and Hidden at 3.5, so a length of 3 finds one box and 1.4 none. The
// reversed ray shows that the direction need not have length 1. A long ray leaves out the box it
// starts in, whereas a ray of length 0 reports it.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastTest,
    ::testing::Values(
        RayCase{
            "DefaultSkipsLayer2", {0, 0}, {1, 0}, INFINITY, kDefault, {"Near", "Far", "Trigger"}},
        RayCase{"AllLayers", {0, 0}, {1, 0}, INFINITY, kAll, {"Near", "Hidden", "Far", "Trigger"}},
        RayCase{"OneLayer", {0, 0}, {1, 0}, INFINITY, 1u << 5, {"Far"}},
        RayCase{"Reversed", {10, 0}, {-2, 0}, INFINITY, kAll, {"Trigger", "Far", "Hidden", "Near"}},
        RayCase{"ShortRay", {0, 0}, {1, 0}, 3, kAll, {"Near"}},
        RayCase{"StopsShortOfTheShape", {0, 0}, {1, 0}, 1.4f, kAll, {}},
        RayCase{"Misses", {0, 0}, {0, 1}, INFINITY, kAll, {}},
        RayCase{
            "StartsInsideTheFirst", {2, 0}, {1, 0}, INFINITY, kAll, {"Hidden", "Far", "Trigger"}},
        RayCase{"NoLengthReportsTheOrigin", {6, 0.2f}, {1, 0}, 0, kAll, {"Far"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, HitGivesPointNormalDistanceAndBody) {
  RaycastHit2D hit = physics.Raycast({0, 0.25f}, {1, 0});
  ASSERT_TRUE(hit);
  // The ray meets the left side of Near at 2 - 0.5 = 1.5, and the normal points back along the
  // ray.
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_EQ(hit.rigidbody.get(), world.Find("Near")->GetComponent<Rigidbody2D>());
  EXPECT_FALSE(physics.RaycastAll({0, 0}, {1, 0}, INFINITY, 1u << 5).front().rigidbody)
      << "a collider without a body";
}

TEST_F(QueryTest, HitKeptAcrossFramesEmptiesWhenItsColliderIsDestroyed) {
  RaycastHit2D hit = physics.Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  world.Destroy(*world.Find("Near"));
  // The frame has to end before the destroyed object is gone. The kept hit then tests false
  // instead of holding a dangling collider.
  Step();
  EXPECT_FALSE(hit);
  EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}).collider->name(), "Far");
}

struct OverlapCase {
  const char* name;
  Vec2 center;
  float radius;
  uint32_t mask;
  // Must be in alphabetical order, because Names() sorts what the query returns.
  std::vector<std::string> found;
};
void PrintTo(const OverlapCase& c, std::ostream* out) {
  *out << c.name;
}

class OverlapTest : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, CircleFindsEveryShapeItTouches) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(Names(physics.OverlapCircleAll(c.center, c.radius, c.mask)), c.found);
}

// A circle of radius 2 at x 4 spans x 2 to 6 and so reaches into both neighbours. In the last row
// the nearest corner is (7.5, 0.5), about 0.212 from the centre and just beyond the radius of 0.2,
// although the bounding boxes overlap.
INSTANTIATE_TEST_SUITE_P(
    Table, OverlapTest,
    ::testing::Values(OverlapCase{"Nothing", {0, 0}, 1.4f, kAll, {}},
                      OverlapCase{"EdgeOfTheFirst", {0, 0}, 1.6f, kAll, {"Near"}},
                      OverlapCase{"DefaultSkipsLayer2", {4, 0}, 2.0f, kDefault, {"Far", "Near"}},
                      OverlapCase{"AllLayers", {4, 0}, 2.0f, kAll, {"Far", "Hidden", "Near"}},
                      OverlapCase{"Trigger", {8, 1.2f}, 0.8f, kAll, {"Trigger"}},
                      OverlapCase{"BoundsOverlapButShapeMisses", {7.35f, 0.65f}, 0.2f, kAll, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, OverlapPointFindsTheShapeUnderThePoint) {
  EXPECT_EQ(physics.OverlapPoint({2.4f, 0.4f})->name(), "Near");
  EXPECT_EQ(physics.OverlapPoint({2.6f, 0}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({4, 0}), nullptr) << "layer 2 is not queried by default";
  EXPECT_EQ(physics.OverlapPoint({4, 0}, kAll)->name(), "Hidden");
  EXPECT_TRUE(world.Find("Far")->GetComponent<Collider2D>()->OverlapPoint({6.3f, -0.3f}));
}

TEST_F(QueryTest, OverlapBoxFindsAShapeInsideTheTurnedBox) {
  struct Case {
    const char* name;
    Vec2 center, size;
    float angle;
    uint32_t mask;
    const char* found;  // nullptr: none
  };
  // A width of 0.8 at x 3 spans 2.6 to 3.4 and fits the gap from 2.5 to 3.5; 1.2 spans 2.4 to 3.6
  // and touches both neighbours, of which the default mask leaves Near. Turned by 45 degrees, the
  // long box has its lower end near (5.92, 0.28), inside Far; turned by -45 it ends near (4.08,
  // 0.28), away from it.
  const Case cases[] = {
      {"between two shapes", {3, 0}, {0.8f, 3}, 0, kAll, nullptr},
      {"reaching into one", {3, 0}, {1.2f, 3}, 0, kDefault, "Near"},
      {"a layer left out", {4, 3}, {1, 6.4f}, 0, kDefault, nullptr},
      {"that layer asked for", {4, 3}, {1, 6.4f}, 0, kAll, "Hidden"},
      {"turned to reach past its corner", {5, 1.2f}, {0.4f, 2.6f}, 45, 1u << 5, "Far"},
      {"turned the other way", {5, 1.2f}, {0.4f, 2.6f}, -45, 1u << 5, nullptr},
      {"a trigger", {8, 0}, {0.2f, 0.2f}, 0, kAll, "Trigger"},
  };
  for (const Case& c : cases) {
    Collider2D* found = physics.OverlapBox(c.center, c.size, c.angle, c.mask);
    // Mapping a null result to "none" on both sides lets one comparison cover hits and misses.
    EXPECT_EQ(found ? found->name() : std::string("none"), c.found ? c.found : "none") << c.name;
  }
}

TEST_F(QueryTest, QueriesFollowABodyThatMoved) {
  Rigidbody2D& near = *world.Find("Near")->GetComponent<Rigidbody2D>();
  near.SetVelocity({0, 10});
  Step(10);
  EXPECT_EQ(physics.OverlapPoint({2, 0}), nullptr);
  // At 10 units a second the box must have risen between 1.5 and 2.5 units to cover this point, so
  // ten fixed steps have to last 0.15 to 0.25 seconds.
  EXPECT_EQ(physics.OverlapPoint({2, 2}), near.GetComponent<Collider2D>());
}

}  // namespace
}  // namespace engine::testing
