/*
 * Overloads the physics world with crates stacked into one another and checks after each step that
 * the contact count stays within the limits of Physics2D. A second test makes sure that an
 * ordinary tower keeps the contacts it needs to stand.
 */
#include <algorithm>
#include <ostream>

#include "engine/core/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

struct PileCase {
  const char* name;
  int crates;
  float scale;
};
void PrintTo(const PileCase& c, std::ostream* out) {
  *out << c.name;
}

class PileTest : public PhysicsTest, public ::testing::WithParamInterface<PileCase> {};

// Crates placed inside one another would make a contact for every pair of them; the world
// keeps within its budgets instead, step after step.
TEST_P(PileTest, CratesPiledInOneSpotKeepTheContactsWithinBudget) {
  Ground();
  const PileCase& pile = GetParam();
  for (int i = 0; i < pile.crates; ++i) {
    // The height grows with the scale so that the crates start clear of the ground: at scale 100
    // the centre is at 200 and the lower edge at 150.
    Rigidbody2D& crate = BodyBox("Crate", {0, 2 * pile.scale});
    crate.transform().SetLocalScale({pile.scale, pile.scale, 1});
  }
  // A contact between two crates counts for both of them, hence the division by 2.
  const int budget = std::min(Physics2D::kMaxContacts,
                              pile.crates * Physics2D::kMaxBodyContacts / 2 + pile.crates);
  // Guards the test itself: 300 crates have 44850 possible pairs, and a budget above that could
  // never be exceeded.
  ASSERT_LT(budget, pile.crates * (pile.crates - 1) / 2);
  for (int step = 0; step < 10; ++step) {
    Step();
    ASSERT_LE(physics.contactCount(), budget) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PileTest,
                         ::testing::Values(PileCase{"EachBodysBudget", 300, 1},
                                           PileCase{"TheWorldsBudget", 700, 100}));

TEST_F(PhysicsTest, CratesStackedOnTheGroundStillRestWithinTheBudget) {
  Ground();
  std::vector<Rigidbody2D*> tower;
  for (int i = 0; i < 10; ++i) tower.push_back(&BodyBox("Crate", {0, 0.5f + i}));
  Step(100);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(tower[i]->position().y, 0.5f + i, 0.1f) << i;
}

}  // namespace
}  // namespace engine::testing
