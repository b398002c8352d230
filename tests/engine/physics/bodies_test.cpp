/*
 * Checks how bodies, colliders and transforms stay in agreement while the world steps. A test
 * builds objects with the fixture's helpers, changes a filter, density, pose, force or scale, runs
 * Step and compares the result with a value worked out by hand. A step lasts 0.02 s, so 50 steps
 * are one second, and a default box is 1 x 1 with a mass of 1. Poses flow both ways: a moved
 * transform carries its body along, and a simulated body writes its pose back. Tables of cases
 * drive the tests that repeat one scenario with different numbers.
 */
#include <functional>
#include <ostream>

#include "engine/core/game_object.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rotor_motor.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

struct FilterCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<void(Physics2D&, Rigidbody2D& crate, Collider2D& ground)> setUp;
  bool rests;
};
// GoogleTest finds this overload by argument type and prints the case by name instead of dumping
// the bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* out) {
  *out << c.name;
}

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, CrateRestsOnTheGroundOrFallsThrough) {
  GameObject& ground = Ground();
  ground.layer = 8;
  Rigidbody2D& crate = BodyBox("Crate", {0, 0.5f});
  crate.gameObject().layer = 9;
  // The crate has to be in contact with the ground before the filter changes, so that each case
  // acts on an existing contact and not only on new ones.
  Step(5);
  ASSERT_NEAR(crate.position().y, 0.5f, 0.02f);
  GetParam().setUp(physics, crate, *ground.GetComponent<Collider2D>());
  // Half a second of free fall is about 1.2 units, which takes a crate that lost its support far
  // below the 0.4 limit.
  Step(25);
  EXPECT_EQ(crate.position().y > 0.4f, GetParam().rests) << crate.position().y;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterTest,
    ::testing::Values(
        FilterCase{"Default", [](Physics2D&, Rigidbody2D&, Collider2D&) {}, true},
        FilterCase{"IgnoredLayers",
                   [](Physics2D& p, Rigidbody2D&, Collider2D&) { p.IgnoreLayerCollision(9, 8); },
                   false},
        FilterCase{"OtherLayersIgnored",
                   [](Physics2D& p, Rigidbody2D&, Collider2D&) { p.IgnoreLayerCollision(8, 10); },
                   true},
        FilterCase{
            "MaskWithoutTheLayer",
            [](Physics2D& p, Rigidbody2D&, Collider2D&) { p.SetLayerCollisionMask(8, ~(1u << 9)); },
            false},
        FilterCase{"LayerRestored",
                   [](Physics2D& p, Rigidbody2D&, Collider2D&) {
                     p.IgnoreLayerCollision(8, 9);
                     // Passing false takes the ignore back, so the crate must not drop even though
                     // the pair was ignored for a moment.
                     p.IgnoreLayerCollision(8, 9, false);
                   },
                   true},
        FilterCase{"MovedOntoAnIgnoredLayer",
                   [](Physics2D& p, Rigidbody2D& crate, Collider2D&) {
                     // This pair does not concern the crate yet, since it is still on layer 9. The
                     // layer change on the next line is what has to end the contact.
                     p.IgnoreLayerCollision(8, 12);
                     crate.gameObject().layer = 12;
                   },
                   false},
        FilterCase{"IgnoredPair",
                   [](Physics2D& p, Rigidbody2D& crate, Collider2D& ground) {
                     p.IgnoreCollision(*crate.GetComponent<Collider2D>(), ground);
                   },
                   false},
        FilterCase{"PairRestored",
                   [](Physics2D& p, Rigidbody2D& crate, Collider2D& ground) {
                     p.IgnoreCollision(*crate.GetComponent<Collider2D>(), ground);
                     // The arguments are swapped compared with the call above: a pair has no
                     // order, so either order must restore it.
                     p.IgnoreCollision(ground, *crate.GetComponent<Collider2D>(), false);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, LayerMatrixIsSymmetric) {
  physics.IgnoreLayerCollision(3, 17);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(17, 3));
  // Ignoring one pair clears a single bit: the mask of layer 17 loses bit 3 and keeps the rest.
  EXPECT_EQ(physics.GetLayerCollisionMask(17), ~(1u << 3));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 3));
  // Layer 40 is out of range, which must end in a logged error and not in a crash.
  physics.IgnoreLayerCollision(3, 40);
  EXPECT_TRUE(world.log().Contains(LogLevel::kError, "between 0 and 31"));
}

struct MassCase {
  const char* name;
  std::function<void(GameObject& body, GameObject& child)> change;
  // Expected sum of area times density over both boxes. OwnDensity gives 2 * 3 + 1 = 7,
  // ChildDensity gives 2 + 100 = 102, and a disabled child leaves 2.
  float mass;
};
void PrintTo(const MassCase& c, std::ostream* out) {
  *out << c.name;
}

class MassTest : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

// A 1 x 2 box of density 1 with a 1 x 1 child box (no body of its own) of density 1.
TEST_P(MassTest, MassFollowsTheDensitiesAtOnce) {
  GameObject& object = Box("Body", {0, 0}, {1, 2});
  Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
  GameObject& child = Box("Child", {3, 0}, {1, 1}, &object.transform());
  ASSERT_NEAR(body.mass(), 3, 1e-4f);
  // No step runs between the change and the check, so the mass has to be up to date as soon as the
  // setter returns.
  GetParam().change(object, child);
  EXPECT_NEAR(body.mass(), GetParam().mass, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MassTest,
    ::testing::Values(
        MassCase{"OwnDensity",
                 [](GameObject& o, GameObject&) { o.GetComponent<Collider2D>()->SetDensity(3); },
                 7},
        MassCase{"ChildDensity",
                 [](GameObject&, GameObject& c) { c.GetComponent<Collider2D>()->SetDensity(100); },
                 102},
        MassCase{
            "ChildDisabled",
            [](GameObject&, GameObject& c) { c.GetComponent<Collider2D>()->SetEnabled(false); }, 2},
        MassCase{"NearlyWeightless",
                 [](GameObject& o, GameObject& c) {
                   // Even tiny densities must count as they are: 2 * 0.01 + 1 * 0.01 = 0.03, with
                   // no minimum mass put in their place.
                   o.GetComponent<Collider2D>()->SetDensity(0.01f);
                   c.GetComponent<Collider2D>()->SetDensity(0.01f);
                 },
                 0.03f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ChildBodyTakesItsCollidersFromTheParentBodyAndGivesThemBack) {
  GameObject& parent = Box("Parent", {0, 0});
  Rigidbody2D& parentBody = parent.AddComponent<Rigidbody2D>();
  GameObject& child = Box("Child", {3, 0}, {1, 1}, &parent.transform());
  Collider2D& childCollider = *child.GetComponent<Collider2D>();
  // A collider without a body of its own belongs to the nearest body above it, here the parent's.
  EXPECT_EQ(childCollider.attachedRigidbody(), &parentBody);
  Rigidbody2D& childBody = child.AddComponent<Rigidbody2D>();
  EXPECT_EQ(childCollider.attachedRigidbody(), &childBody);
  // The parent's mass falls from 2 to 1 because the child's area now counts for the child's body.
  EXPECT_NEAR(parentBody.mass(), 1, 1e-4f);
  // Disabling the child's body is enough to hand the collider back; the component need not be
  // removed.
  childBody.SetEnabled(false);
  EXPECT_EQ(childCollider.attachedRigidbody(), &parentBody);
  EXPECT_NEAR(parentBody.mass(), 2, 1e-4f);
}

TEST_F(BodyTest, BuiltObjectJoinsItsCollidersToItsBodyWhateverTheOrder) {
  Rigidbody2D* body = nullptr;
  Collider2D* foot = nullptr;
  world.Build([&] {
    GameObject& object = world.CreateObject("Figure");
    object.AddComponent<BoxCollider2D>().SetSize({1, 2});
    GameObject& child = world.CreateObject("Foot", &object.transform());
    foot = &child.AddComponent<CircleCollider2D>();
    // The body comes last on purpose, after its own collider and the one on the child, and still
    // has to collect both.
    body = &object.AddComponent<Rigidbody2D>();
  });
  EXPECT_EQ(foot->attachedRigidbody(), body);
  // The box adds 1 * 2 and the circle, with its default radius of 0.5, adds pi * 0.25.
  EXPECT_NEAR(body->mass(), 2 + kPi * 0.25f, 1e-4f);
}

struct SpinCase {
  float degreesPerSecond;
  float seconds;
};

class AccumulatedRotationTest : public PhysicsTest,
                                public ::testing::WithParamInterface<SpinCase> {};

TEST_P(AccumulatedRotationTest, RotationIsNotWrapped) {
  physics.SetGravity({0, 0});
  Rigidbody2D& wheel = BodyBox("Wheel", {0, 0});
  // Without drag the speed stays constant, so the expected angle is simply speed times time.
  wheel.SetAngularDrag(0);
  wheel.SetAngularVelocity(GetParam().degreesPerSecond);
  // Rounding matters because a quotient just below a whole number would lose a step if it were cut
  // off. The cases run 75, 100 and 50 steps.
  Step(static_cast<int>(std::lround(GetParam().seconds / world.time().fixedDeltaTime)));
  float expected = GetParam().degreesPerSecond * GetParam().seconds;
  // The first case must read 540 and the second -720; a wrapped angle would give 180 and 0.
  EXPECT_NEAR(wheel.rotation(), expected, 0.5f);
  EXPECT_NEAR(wheel.transform().rotation(), expected, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, AccumulatedRotationTest,
                         ::testing::Values(SpinCase{360, 1.5f}, SpinCase{-360, 2},
                                           SpinCase{90, 1}));

struct MoveCase {
  const char* name;
  float startAngle;
  float target;
  Vec2 gravity;
  float angularDrag;
};
void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.name;
}

class MoveRotationTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRotationTest, ReachesTheAngleInOneStep) {
  const MoveCase& c = GetParam();
  physics.SetGravity(c.gravity);
  Rigidbody2D& limb = BodyBox("Limb", {0, 5}, {0.2f, 1});
  limb.transform().SetRotation(c.startAngle);
  limb.SetAngularDrag(c.angularDrag);
  // This step lets the body take up the angle set on its transform before the move is requested.
  Step();
  limb.MoveRotation(c.target);
  Step();
  // The target is an unwrapped angle as well: going from 350 to 370 is a turn of 20 degrees and
  // must end at 370, not at 10.
  EXPECT_NEAR(limb.rotation(), c.target, 0.01f);
  EXPECT_NEAR(limb.transform().rotation(), c.target, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveRotationTest,
                         ::testing::Values(MoveCase{"Free", 0, 80, {0, 0}, 0},
                                           MoveCase{"Backwards", 30, -55, {0, 0}, 0},
                                           MoveCase{"WithGravityAndDrag", 10, 45, {0, -9.81f}, 2},
                                           MoveCase{"PastAFullTurn", 350, 370, {0, -9.81f}, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, MovePositionReachesThePointInOneStepAgainstGravity) {
  Rigidbody2D& body = BodyBox("Body", {0, 5});
  body.SetDrag(1);
  // After this step the body already has some falling speed, which the move must overcome together
  // with the drag.
  Step();
  body.MovePosition({1, 5.5f});
  Step();
  EXPECT_NEAR(body.position().x, 1, 1e-3f);
  EXPECT_NEAR(body.position().y, 5.5f, 1e-3f);
  EXPECT_NEAR(body.transform().position().y, 5.5f, 1e-3f);
}

TEST_F(BodyTest, PosingAHingedLimbEveryStepKeepsItsJoint) {
  Rigidbody2D& torso = BodyBox("Torso", {0, 5}, {0.4f, 1}, RigidbodyType2D::Static);
  Rigidbody2D& arm = BodyBox("Arm", {0, 4}, {0.2f, 1});
  HingeJoint2D& shoulder = arm.gameObject().AddComponent<HingeJoint2D>();
  // The arm's anchor is at 4 + 0.5 = 4.5, exactly the lower end of the torso at 5 - 0.5, so the
  // joint starts without strain.
  shoulder.anchor = {0, 0.5f};
  shoulder.SetConnectedBody(&torso);
  shoulder.breakForce = 200;
  // The two boxes meet at the shoulder, and a contact between them would work against the pose.
  physics.IgnoreCollision(*arm.GetComponent<Collider2D>(), *torso.GetComponent<Collider2D>());
  for (int i = 0; i < 50; ++i) {
    // Each pass aims 30 % of the remaining way towards 90 degrees: 27 first, then about 46 if the
    // arm got there. After 50 passes the gap left by this formula is negligible, so what remains
    // is the sag.
    arm.MoveRotation(math::LerpAngle(arm.rotation(), 90, 0.3f));
    Step();
  }
  EXPECT_NE(arm.GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_NEAR(arm.rotation(), 90, 6);  // the posed arm keeps its weight and sags a little
  EXPECT_LT(arm.rotation(), 90);
}

TEST_F(BodyTest, MovingATransformTeleportsItsBodyAndItsChildrensBodies) {
  physics.SetGravity({0, 0});
  GameObject& root = world.CreateObject("Ragdoll");
  GameObject& limb = Box("Limb", {1, 0}, {1, 1}, &root.transform());
  Rigidbody2D& body = limb.AddComponent<Rigidbody2D>();
  Step();
  // The limb sits at local (1, 0). Turned by 90 degrees that becomes (0, 1), so its body must land
  // at (10, 6).
  root.transform().SetPositionAndRotation({10, 5}, 90);
  Step();
  EXPECT_NEAR(body.position().x, 10, 1e-4f);
  EXPECT_NEAR(body.position().y, 6, 1e-4f);
  EXPECT_NEAR(body.rotation(), 90, 1e-3f);
  // The query proves that the collider moved too, not only the reported pose.
  EXPECT_EQ(physics.OverlapPoint({10, 6}), limb.GetComponent<Collider2D>());

  body.SetVelocity({1, 0});
  Step(50);
  EXPECT_NEAR(limb.transform().position().x, 11, 1e-3f) << "the pose is written back";
}

TEST_F(BodyTest, StaticColliderFollowsItsTransform) {
  // This collider has no Rigidbody2D at all, so its transform is the only source of its place.
  GameObject& platform = Box("Platform", {0, 0}, {2, 0.2f});
  platform.transform().SetPosition({5, 5});
  Step();
  EXPECT_EQ(physics.OverlapPoint({5, 5}), platform.GetComponent<Collider2D>());
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
}

TEST_F(BodyTest, NothingMovesAtTimeScaleZero) {
  Rigidbody2D& body = BodyBox("Body", {0, 5});
  body.SetVelocity({3, 0});
  world.time().timeScale = 0;
  // One second of real time passes here, yet the body keeps its velocity without moving.
  for (int i = 0; i < 20; ++i) world.Tick(0.05f);
  EXPECT_EQ(body.position(), Vec2(0, 5));
  world.time().timeScale = 0.5f;
  for (int i = 0; i < 10; ++i) world.Tick(0.04f);  // 0.2 s of game time
  // 10 ticks of 0.04 s at half speed are 0.2 s, and 3 units per second over that time give 0.6.
  EXPECT_NEAR(body.position().x, 0.6f, 1e-3f);
}

TEST_F(BodyTest, ManualStepping) {
  Rigidbody2D& body = BodyBox("Body", {0, 5});
  physics.autoSimulation = false;
  // With autoSimulation off the world still steps, but the physics stands still until Simulate is
  // called.
  Step(10);
  EXPECT_EQ(body.position(), Vec2(0, 5));
  physics.Simulate(0);
  EXPECT_EQ(body.position(), Vec2(0, 5)) << "a step of no time moves nothing";
  physics.Simulate(0.1f);
  // One manual step of 0.1 s under a gravity of -9.81 changes the velocity by -0.981. The check
  // after it shows that a manual step writes the transform back as well.
  EXPECT_NEAR(body.velocity().y, -0.981f, 1e-3f);
  EXPECT_LT(body.transform().position().y, 5);
}

TEST_F(BodyTest, StaticSpikeTurnedDynamicFlies) {
  Rigidbody2D& spike = BodyBox("Spike", {0, 5}, {0.2f, 1}, RigidbodyType2D::Static);
  Step(10);
  EXPECT_EQ(spike.position(), Vec2(0, 5));
  spike.SetBodyType(RigidbodyType2D::Dynamic);
  // The impulse follows the type change without a step between, so the body needs its mass at
  // once. With an area of 0.2 the mass is 0.2, and an impulse of 5 gives about 25 units per
  // second.
  spike.AddForce(spike.transform().up() * 5, ForceMode2D::Impulse);
  Step(5);
  EXPECT_GT(spike.position().y, 5.5f);
  EXPECT_GT(spike.mass(), 0.19f);
}

TEST_F(BodyTest, ForcesActDuringTheNextStepImpulsesAtOnce) {
  physics.SetGravity({0, 0});
  Rigidbody2D& body = BodyBox("Body", {0, 0});  // 1 kg
  body.AddForce({50, 0});
  // A plain force is only stored here; the velocity changes when the step runs, by 50 * 0.02 / 1 =
  // 1.
  EXPECT_EQ(body.velocity().x, 0);
  Step();
  EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
  Step();
  EXPECT_NEAR(body.velocity().x, 1, 1e-4f) << "a force lasts one step";
  body.AddForce({-2, 0}, ForceMode2D::Impulse);
  // The impulse is visible before any step: 1 - 2 = -1.
  EXPECT_NEAR(body.velocity().x, -1, 1e-4f);
  body.AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
  EXPECT_GT(body.angularVelocity(), 0) << "a push right of the centre turns it left";
}

TEST_F(BodyTest, ForcesOfStoppedStepsDoNotPileUp) {
  physics.SetGravity({0, 0});
  Rigidbody2D& body = BodyBox("Body", {0, 0});  // 1 kg
  physics.autoSimulation = false;
  // If the stored forces survived these skipped steps, the body would end near 31 instead of 1.
  for (int i = 0; i < 30; ++i) {
    body.AddForce({50, 0});
    Step();
  }
  physics.autoSimulation = true;
  body.AddForce({50, 0});
  Step();
  EXPECT_NEAR(body.velocity().x, 1, 1e-4f) << "only the force of the simulated step acts";
}

TEST_F(BodyTest, ConstantForcePushesOnlyWhileEnabled) {
  physics.SetGravity({0, 0});
  Rigidbody2D& body = BodyBox("Rocket", {0, 0});
  ConstantForce2D& thrust = body.gameObject().AddComponent<ConstantForce2D>();
  thrust.force = {10, 0};
  Step(10);
  // A force of 10 on a mass of 1 for 10 steps of 0.02 s gives a speed of 2, which must then stay
  // the same once the component is disabled.
  EXPECT_NEAR(body.velocity().x, 2, 1e-3f);
  thrust.SetEnabled(false);
  Step(10);
  EXPECT_NEAR(body.velocity().x, 2, 1e-3f);
}

TEST_F(BodyTest, SharedMaterialSetsFrictionAndBounce) {
  Ground();
  Rigidbody2D& ball = world.CreateObject("Ball").AddComponent<Rigidbody2D>();
  ball.transform().SetPosition({0, 3});
  ball.gameObject().AddComponent<CircleCollider2D>();
  // The material is set on the body, while the collider it has to reach is a separate component.
  ball.SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.3f, 1}));
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    Step();
    // The ball drops 2.5 units and lands after about 36 steps. Counting from step 51 keeps the
    // starting height of 3 out of the maximum.
    if (i > 50) highest = std::max(highest, ball.position().y);
  }
  EXPECT_GT(highest, 2) << "a bouncy ball comes back up";
}

TEST_F(BodyTest, GravityChangeWakesRestingBodies) {
  Ground();
  Rigidbody2D& crate = BodyBox("Crate", {0, 0.5f});
  Step(150);
  // A sleeping body is skipped by the simulation, so unless the new gravity wakes it the crate
  // would stay on the ground. Rising for half a second takes it to about 1.7.
  ASSERT_FALSE(crate.IsAwake());
  physics.SetGravity({0, 9.81f});
  Step(25);
  EXPECT_GT(crate.position().y, 1.5f);
}

TEST_F(BodyTest, RotorDrivesTowardsItsTargetAndFreeSpinNeverBrakes) {
  RotorMotor& rotor = world.CreateObject("Blades").AddComponent<RotorMotor>();
  rotor.motor = {1000, 800, false};
  Step(100);
  EXPECT_NEAR(rotor.angularVelocity, 1000, 50);
  EXPECT_GT(rotor.angle, 500);
  // Target and force are both 0, and the rotor must still lose speed.
  rotor.motor = {0, 0, false};
  Step(50);
  EXPECT_LT(rotor.angularVelocity, 1000) << "spins down without force";
  float spinning = rotor.angularVelocity;
  // The target of 100 is far below the current speed. Without the free spin flag the motor would
  // pull the rotor down to it.
  rotor.motor = {100, 800, true};
  Step();
  EXPECT_GT(rotor.angularVelocity, spinning * 0.99f) << "free spin does not brake";
}

// A 1 x 1 box made wider to 4 x 1 in the ways levels and the editor do it: a point 1.5 to
// the side of its centre is inside it after the next step.
TEST_F(PhysicsTest, CollidersFollowScaleChangesOfTheirObjectAndItsParents) {
  physics.SetGravity({0, 0});
  const Prefab& tile = world.resources().Register("Level Prefabs/Tile", [](GameObject& root) {
    root.AddComponent<BoxCollider2D>().SetSize({1, 1});
  });
  struct Case {
    const char* how;
    GameObject& (*make)(World& world, const Prefab& tile);
  };
  // Lambdas without captures convert to the plain function pointers of Case, so world and prefab
  // are passed in as arguments.
  const Case cases[] = {
      {"scaled after it was placed",
       [](World& w, const Prefab& t) -> GameObject& {
         GameObject& copy = w.Instantiate(t);
         // The tick lets the collider exist at its original size first, so that the scale change
         // hits a live shape.
         w.Tick(w.time().fixedDeltaTime);
         copy.transform().SetLocalScale({4, 1, 1});
         return copy;
       }},
      {"placed with a scale",
       [](World& w, const Prefab& t) -> GameObject& {
         return w.Instantiate(t, {0, 0, 0}, 0, {4, 1, 1});
       }},
      {"its parent scaled",
       [](World& w, const Prefab& t) -> GameObject& {
         GameObject& holder = w.CreateObject("Holder");
         GameObject& copy = w.Instantiate(t, &holder.transform());
         w.Tick(w.time().fixedDeltaTime);
         holder.transform().SetLocalScale({4, 1, 1});
         return copy;
       }},
      {"a body scaled",
       [](World& w, const Prefab& t) -> GameObject& {
         GameObject& copy = w.Instantiate(t);
         // A kinematic body covers the route through a Rigidbody2D without being moved by forces.
         copy.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
         w.Tick(w.time().fixedDeltaTime);
         copy.transform().SetLocalScale({4, 1, 1});
         return copy;
       }},
  };
  for (const Case& test : cases) {
    GameObject& box = test.make(world, tile);
    Step();
    // Four units wide means 2 to each side of the centre: 1.5 is inside and 2.5 is outside. The
    // second probe catches a collider that grew too far.
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0}), box.GetComponent<Collider2D>()) << test.how;
    EXPECT_EQ(physics.OverlapPoint({2.5f, 0}), nullptr) << test.how;
    // Destroying the root also removes the holder of the parent case. The cases share one spot, so
    // a leftover box could answer the next query.
    world.Destroy(box.transform().root()->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {

// Shapes thinner than Box2D can hold (it welds corners closer than half its slop) are left
// out instead of stopping the program; shapes just above that stay solid.
TEST_F(PhysicsTest, TooThinShapesAreLeftOutAndThinOnesStaySolid) {
  struct Case {
    Vec2 boxSize;
    float wedgeHeight;
    bool solid;
  } cases[] = {
      {{1, 0.004f}, 0.004f, false}, {{0.003f, 2}, 0.002f, false}, {{1, 0.02f}, 0.02f, true}};
  for (const Case& c : cases) {
    Rigidbody2D& box = BodyBox("thin box", {0, 0}, c.boxSize);
    GameObject& wedge = world.CreateObject("thin wedge");
    wedge.transform().SetPosition({10, 0});
    wedge.AddComponent<PolygonCollider2D>().SetPoints({{-1, 0}, {1, 0}, {1, c.wedgeHeight}});
    Step();
    // The box falls about 0.004 during the step, less than the 0.01 from its centre to its edge in
    // the solid case, so the origin is still inside it.
    EXPECT_EQ(physics.OverlapPoint({0, 0}) != nullptr, c.solid) << c.boxSize.y;
    // The probe is at local x 0.9, where the wedge is 0.95 of its full height, so a quarter of
    // that height lies well inside the triangle.
    EXPECT_EQ(physics.OverlapPoint({10.9f, c.wedgeHeight * 0.25f}) != nullptr, c.solid)
        << c.wedgeHeight;
    world.Destroy(box.gameObject());
    world.Destroy(wedge);
    Step();
  }
}

}  // namespace engine::testing
