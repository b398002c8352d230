/*
 * Covers the inputs that turn a physical or timed condition into a boolean: a button's cap height,
 * a lever's angle, a sine over time, and the bodies inside a trigger area. Button, lever and clock
 * are built as networked objects in a session, and the button and clock tests also compare a
 * client with the host. The sine thresholds are sampled on a switcher without a world. The trigger
 * list runs in a plain physics fixture, where bodies are moved by hand and then stepped so that
 * contacts are noticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/sin_switcher.h"
#include "game/mechanisms/trigger_list.h"
#include "game/player/stickman_limb.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace {

using testing_support::Child;
using testing_support::MechanismSession;
using testing_support::NetworkedObject;
using testing_support::Peer;
using vendle::LevelButton;

constexpr engine::Color kPressed{0, 1, 0};
constexpr engine::Color kUnpressed{1, 0, 0};

// A button whose cap is a plain object the test places; every peer writes "P" and "U" for
// the OnPressed and OnUnpressed it runs into its own log.
struct Button {
  // The mark sits at local height 0.5 and the cap starts at 0.5 plus the argument, so 0.3 puts it
  // at 0.8. The cap has no physics body and stays where the test places it.
  explicit Button(float capAboveMark)
      : session([this, capAboveMark](engine::World& world) {
          engine::GameObject& object = NetworkedObject(world, "Button", {10, 0});
          LevelButton& button = object.AddComponent<LevelButton>();
          button.height = &Child(object, "Press Height", {0, 0.5f}).transform();
          button.button = &Child(object, "Cap", {0, 0.5f + capAboveMark}).transform();
          button.marker = &Child(object, "Marker", {}).AddComponent<engine::SpriteRenderer>();
          button.pressed = kPressed;
          button.unpressed = kUnpressed;
          // Each peer builds its own world, so the world's address keys its log. The callbacks
          // hold a reference into the map, which std::map keeps valid while other peers add
          // entries.
          std::string& log = logs[&world];
          button.OnPressed.Add([&log] { log += "P"; });
          button.OnUnpressed.Add([&log] { log += "U"; });
        }) {}

  LevelButton& On(Peer& peer) { return *MechanismSession::Find<LevelButton>(peer); }

  MechanismSession session;
  std::map<engine::World*, std::string> logs;
};

TEST(LevelButtonTest, CapHeightAgainstTheMark) {
  struct Case {
    const char* name;
    float capAboveMark;
    bool pressed;
    const char* calls;
  };
  const Case cases[] = {
      {"resting exactly at the mark counts as pressed", 0, true, "P"},
      {"above the mark", 0.01f, false, ""},
      {"starting below the mark fires OnPressed once", -0.2f, true, "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button b(c.capAboveMark);
    Peer& host = b.session.StartHost();
    b.session.StepUntil([&] { return MechanismSession::Spawned(host); });
    // Extra steps would expose an event fired more than once: the log must still be a single "P"
    // or empty.
    b.session.Step(20);
    EXPECT_EQ(b.On(host).value, c.pressed);
    EXPECT_EQ(b.logs[host.world.get()], c.calls);
    EXPECT_EQ(b.On(host).marker->color, c.pressed ? kPressed : kUnpressed);
  }
}

TEST(LevelButtonTest, PressAndReleaseRunOnceEachOnEveryPeerInOrder) {
  Button b(0.3f);
  Peer& host = b.session.StartHost();
  Peer& client = b.session.Join("Client");
  ASSERT_TRUE(b.session.StepUntil(
      [&] { return MechanismSession::Spawned(host) && MechanismSession::Spawned(client); }));
  engine::Transform& cap = *b.On(host).button;
  auto logsAre = [&](const std::string& expected) {
    return b.logs[host.world.get()] == expected && b.logs[client.world.get()] == expected;
  };

  // The cap is not a networked object, so the client's own cap stays at 0.8. Its pressed state,
  // log and colour can therefore only follow from the host's value.
  cap.SetLocalPosition({0, 0.4f, 0});  // below the mark, on the server only
  ASSERT_TRUE(b.session.StepUntil([&] { return logsAre("P"); }));
  EXPECT_TRUE(b.On(client).value);
  EXPECT_EQ(b.On(client).marker->color, kPressed);

  cap.SetLocalPosition({0, 0.8f, 0});
  ASSERT_TRUE(b.session.StepUntil([&] { return logsAre("PU"); }));
  // Both logs are checked again after twenty more steps to catch a late or repeated event.
  b.session.Step(20);
  EXPECT_TRUE(logsAre("PU"));
  EXPECT_EQ(b.On(client).marker->color, kUnpressed);
}

TEST(LevelLeverTest, OnOnlyStrictlyBeyondTheActiveAngle) {
  struct Case {
    float turn;
    bool on;
  };
  // With the active angle at 0, a turn of exactly 0 is off and 0.5 is on. All turns lie within the
  // limits of -30 to 30.
  const Case cases[] = {{0, false}, {0.5f, true}, {-0.5f, false}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    vendle::LevelLever* lever = nullptr;
    MechanismSession session([&](engine::World& world) {
      engine::GameObject& object = NetworkedObject(world, "Lever", {10, 1});
      engine::GameObject& handle = Child(object, "Handle", {});
      auto& body = handle.AddComponent<engine::Rigidbody2D>();
      // A kinematic handle is not pulled by gravity or pushed by the joint, so the rotation set
      // below holds while the session steps.
      body.SetBodyType(engine::RigidbodyType2D::Kinematic);
      handle.AddComponent<engine::BoxCollider2D>().SetSize({0.1f, 1});
      lever = &object.AddComponent<vendle::LevelLever>();
      lever->lever = &body;
      lever->minAngle = -30;
      lever->maxAngle = 30;
      lever->activeAngle = 0;
    });
    Peer& host = session.StartHost();
    // The test adds no hinge itself; the lever supplies it some time after the scene is built.
    // Waiting for it matters because the next line dereferences it.
    session.StepUntil([&] { return MechanismSession::Spawned(host) && lever->hinge; });
    EXPECT_TRUE(lever->hinge->useLimits());
    lever->lever->SetRotation(c.turn);
    session.Step(3);
    EXPECT_NEAR(lever->hinge->jointAngle(), c.turn, 1e-3f);
    EXPECT_EQ(lever->value, c.on);
  }
}

TEST(SinSwitcherTest, ThresholdsBeyondTheSineRange) {
  struct Case {
    float minValue;
    int expectedOn;  // of 1000 samples; -1: about half
  };
  // A sine lies between -1 and 1, so thresholds of 1 and 1.5 leave every sample off and -1.01
  // leaves every sample on. A threshold of 0 splits the range evenly, hence about 500 of 1000.
  const Case cases[] = {{1, 0}, {1.5f, 0}, {-1.01f, 1000}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minValue);
    vendle::SinSwitcher clock;
    clock.speed = 1.7f;
    clock.PI_offset = 0.25f;
    clock.minValue = c.minValue;
    int on = 0;
    // Sampling every 0.037 s covers about 37 s, enough turns of the sine for the share of on
    // samples to come near one half.
    for (int i = 0; i < 1000; ++i) on += clock.ValueAt(i * 0.037) ? 1 : 0;
    if (c.expectedOn < 0) {
      EXPECT_NEAR(on, 500, 30);
    } else {
      EXPECT_EQ(on, c.expectedOn);
    }
  }
}

TEST(SinSwitcherTest, TheClientShowsTheServersValue) {
  MechanismSession session([](engine::World& world) {
    auto& clock = NetworkedObject(world, "Clock", {10, 0}).AddComponent<vendle::SinSwitcher>();
    clock.minValue = -2;  // always on
  });
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.StepUntil([&] { return MechanismSession::Spawned(client); }));
  session.Step(5);
  // With the threshold below the sine's range the value does not depend on the time, so both peers
  // can be compared at any moment.
  EXPECT_TRUE(MechanismSession::Find<vendle::SinSwitcher>(host)->value);
  EXPECT_TRUE(MechanismSession::Find<vendle::SinSwitcher>(client)->value);
}

class TriggerListTest : public engine::testing::PhysicsTest {
 protected:
  void SetUp() override {
    // The area spans -1 to 1 on both axes; the tests start their bodies at x 5, well outside.
    engine::GameObject& area = Box("Area", {0, 0}, {2, 2});
    area.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    list = &area.AddComponent<vendle::TriggerList>();
  }

  engine::Rigidbody2D& Floating(const char* name, engine::Vec2 at) {
    engine::Rigidbody2D& body = BodyBox(name, at, {0.4f, 0.4f});
    // Without gravity a body stays where SetPosition puts it, so overlaps depend on the chosen
    // coordinates alone.
    body.SetGravityScale(0);
    return body;
  }

  vendle::TriggerList* list = nullptr;
};

TEST_F(TriggerListTest, LimbsAreNeverListed) {
  engine::Rigidbody2D& limb = Floating("Limb", {5, 0});
  limb.gameObject().AddComponent<vendle::StickmanLimb>();
  engine::Rigidbody2D& crate = Floating("Crate", {5, 3});
  // One step with both bodies outside comes first, so that the moves below are real entries into
  // the area.
  Step();
  limb.SetPosition({0, 0});
  crate.SetPosition({0.3f, 0.3f});
  Step(2);
  ASSERT_EQ(list->bodies.size(), 1u);
  EXPECT_EQ(list->bodies[0].get(), &crate);
}

TEST_F(TriggerListTest, ACrateWithTwoCollidersIsListedTwiceUntilBothLeave) {
  engine::Rigidbody2D& crate = Floating("Crate", {5, 0});
  auto& second = crate.gameObject().AddComponent<engine::BoxCollider2D>();
  second.SetSize({0.4f, 0.4f});
  second.SetOffset({1.5f, 0});
  Step();
  // The first collider now covers x -0.7 to -0.3. The second, offset by 1.5, covers 0.8 to 1.2 and
  // overlaps the area's right edge at 1. Each adds an entry for the same body.
  crate.SetPosition({-0.5f, 0});  // both colliders inside
  Step(2);
  ASSERT_EQ(list->bodies.size(), 2u);
  EXPECT_EQ(list->bodies[1].get(), &crate);

  // The first collider moves to -2.1 to -1.7, outside, and the second to -0.6 to -0.2, still
  // inside. One exit must remove one entry, not every entry of that body.
  crate.SetPosition({-1.9f, 0});  // the first out, the offset one still in
  Step(2);
  ASSERT_EQ(list->bodies.size(), 1u);
  crate.SetPosition({-5, 0});
  Step(2);
  EXPECT_TRUE(list->bodies.empty());
}

}  // namespace
