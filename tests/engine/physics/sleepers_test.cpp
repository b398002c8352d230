/*
 * Checks that a component suspended while its body sleeps stops receiving FixedUpdate and resumes
 * once something stirs the body. One test runs for each cause in the table: it lets a crate fall
 * asleep, suspends a step counter, confirms that the count stands still, applies the cause and
 * waits for the count to rise.
 */
#include <functional>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

class StepCounter : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

struct Wake {
  const char* name;
  std::function<void(Rigidbody2D&)> cause;
};

class SleepersTest : public PhysicsTest, public ::testing::WithParamInterface<Wake> {};

TEST_P(SleepersTest, ASuspendedComponentResumesWhenItsBodyIsStirred) {
  Ground();
  Rigidbody2D& body = BodyBox("Crate", {0, 0.5f});
  StepCounter& counter = body.gameObject().AddComponent<StepCounter>();
  // Falling asleep takes an unstated number of steps, so the loop waits for it, and the assertion
  // below fails if 300 are not enough.
  for (int i = 0; i < 300 && !body.IsSleeping(); ++i) Step();
  ASSERT_TRUE(body.IsSleeping());

  body.SuspendWhileAsleep(counter);
  const int before = counter.steps;
  Step(5);
  EXPECT_EQ(counter.steps, before) << "it still runs while the body sleeps";

  GetParam().cause(body);
  // The box dropped from above needs time to arrive, hence up to 100 steps. From here on only the
  // counter is read, because one of the causes destroys the body.
  for (int i = 0; i < 100 && counter.steps == before; ++i) Step();
  EXPECT_GT(counter.steps, before);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SleepersTest,
    ::testing::Values(Wake{"SomethingLandsOnIt",
                           [](Rigidbody2D& body) {
                             GameObject& falling = body.world().CreateObject("Falling");
                             falling.transform().SetPosition({0, 3});
                             falling.AddComponent<BoxCollider2D>();
                             falling.AddComponent<Rigidbody2D>();
                           }},
                      Wake{"ItsTransformMoves",
                           [](Rigidbody2D& body) {
                             body.transform().SetPosition({3, 2});
                           }},
                      Wake{"AnImpulse",
                           [](Rigidbody2D& body) {
                             body.AddForce({0, 5}, ForceMode2D::Impulse);
                           }},
                      Wake{"ItsBodyGoes", [](Rigidbody2D& body) { body.world().Destroy(body); }},
                      Wake{
                          "ItBecomesKinematic",
                          [](Rigidbody2D& body) { body.SetBodyType(RigidbodyType2D::Kinematic); }}),
    [](const ::testing::TestParamInfo<Wake>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::testing
