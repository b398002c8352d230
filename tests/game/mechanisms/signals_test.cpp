/*
 * Tests how boolean signals turn into state, events and network bytes. Sources feed a gate, which
 * is evaluated as the session steps and records its events as letters, so one string shows both
 * their number and their order. The door and turret tests look at the dirty bits of synchronised
 * variables before anything is sent, and at the exact bytes a delta holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/network_writer.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/logic.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace {

using testing_support::Child;
using testing_support::MechanismSession;
using testing_support::NetworkedObject;
using testing_support::Peer;
using vendle::Logic;
using vendle::LogicType;

/// A boolean source that the test sets by hand on the server.
class Source final : public vendle::LogicOutput {};

/// A switchable that declares a variable of its own, as a turret does.
class Turret final : public vendle::LevelSwitchable {
 public:
  // Declared one class level below the inherited `active`, so it takes the next change bit: 0x01
  // for `active`, 0x02 for `angle`.
  SyncVar<float> angle{this};
};

// A gate over `values.size()` sources that writes "T" and "F" for every OnTrue and OnFalse it
// runs on the host's client.
struct Gate {
  // The builder and both callbacks keep `this`, so a Gate must stay where it was constructed.
  explicit Gate(LogicType type, std::vector<bool> values)
      : session([this, type, values](engine::World& world) {
          engine::GameObject& object = NetworkedObject(world, "Gate", {10, 0});
          Logic& logic = object.AddComponent<Logic>();
          logic.logicType = type;
          for (bool value : values) {
            Source& source = Child(object, "Source", {}).AddComponent<Source>();
            source.value = value;
            logic.logicOutputs.emplace_back(&source);
            sources.push_back(&source);
          }
          logic.OnTrue.Add([this] { calls += "T"; });
          logic.OnFalse.Add([this] { calls += "F"; });
          gate = &logic;
        }) {
    // The MechanismSession constructor just stores the builder. The scene is built from here on,
    // when `gate`, `sources` and `calls` have had their initial values; building it earlier would
    // let those initialisers wipe the results.
    host = &session.StartHost();
    session.StepUntil([this] { return MechanismSession::Spawned(*host); });
  }

  MechanismSession session;
  Peer* host = nullptr;
  Logic* gate = nullptr;
  std::vector<Source*> sources;
  std::string calls;
};

TEST(LogicGate, ResultAndCallsForFixedSources) {
  struct Case {
    const char* name;
    LogicType type;
    std::vector<bool> values;
    bool state;
    const char* calls;
  };
  // The state starts false and an event marks a change. AND over nothing is true, so it goes from
  // false to true and writes one "T"; OR over nothing stays false and writes nothing.
  const Case cases[] = {
      {"AND without sources", LogicType::AND, {}, true, "T"},
      {"OR without sources", LogicType::OR, {}, false, ""},
      {"AND of two true and one false", LogicType::AND, {true, true, false}, false, ""},
      {"OR of two true and one false", LogicType::OR, {true, true, false}, true, "T"},
      {"AND of all true", LogicType::AND, {true, true}, true, "T"},
      {"unknown type keeps its state", static_cast<LogicType>(7), {true}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gate g(c.type, c.values);
    // Twenty steps leave room for repeats, so a single "T" shows that a steady result is not
    // announced again.
    g.session.Step(20);
    EXPECT_EQ(g.gate->state, c.state);
    EXPECT_EQ(g.calls, c.calls);
  }
}

TEST(LogicGate, EveryChangeSendsOneCallInOrderAndAFlickerBetweenStepsIsUnseen) {
  Gate g(LogicType::OR, {false});
  Source& source = *g.sources[0];
  for (bool value : {true, false, true, false}) {
    // One step per value gives the gate one look at each: true, false, true, false becomes "TFTF".
    source.value = value;
    g.session.Step();
  }
  // On and off again between two evaluations.
  source.value = true;
  source.value = false;
  g.session.Step(10);
  EXPECT_EQ(g.calls, "TFTF");
  EXPECT_FALSE(g.gate->state);
}

TEST(LevelSwitchable, EnableOnAnActiveSwitchableSendsNoUpdate) {
  vendle::LevelDoor* door = nullptr;
  MechanismSession session([&](engine::World& world) {
    door = &NetworkedObject(world, "Door", {10, 0}).AddComponent<vendle::LevelDoor>();
    door->active = true;
  });
  Peer& host = session.StartHost();
  session.StepUntil([&] { return MechanismSession::Spawned(host); });
  ASSERT_TRUE(door->active);

  door->Enable();
  EXPECT_EQ(door->syncVarDirtyBits(), 0u);
  EXPECT_FALSE(door->netIdentity()->dirty());
  door->Disable();
  // Checked without a step in between, so the bit has not been sent and cleared yet.
  EXPECT_EQ(door->syncVarDirtyBits(), door->active.changeBit());
}

// Each class level that declares variables writes the whole mask, then its own set variables.
TEST(SignalState, DeltaBytesFollowTheClassLevels) {
  using Bytes = std::vector<uint8_t>;
  engine::World world(testing_support::Quiet());
  vendle::LevelDoor* door = nullptr;
  Turret* turret = nullptr;
  // The world is built without a session and is not ticked, so nothing sends or clears bits
  // between a change and its check.
  world.Build([&] {
    engine::GameObject& object = world.CreateObject("Mechanisms");
    object.AddComponent<engine::NetworkIdentity>();
    door = &object.AddComponent<vendle::LevelDoor>();
    turret = &object.AddComponent<Turret>();
  });
  struct Case {
    const char* name;
    void (*change)(vendle::LevelDoor&, Turret&);
    Bytes door;
    Bytes turret;
  };
  // Turning the turret sets mask 0x02. The base level writes the mask and no value, then the
  // turret's level writes the mask again and 1.0f in four little-endian bytes. With `active`
  // changed too the mask is 0x03, and the base level adds 0x01 for true after its mask.
  const Case cases[] = {
      {"door opened", [](vendle::LevelDoor& d, Turret&) { d.active = true; }, {0x01, 0x01}, {}},
      {"turret turned: its mask twice, the angle on its own level",
       [](vendle::LevelDoor&, Turret& t) { t.angle = 1.0f; },
       {},
       {0x02, 0x02, 0x00, 0x00, 0x80, 0x3F}},
      {"turret switched and turned",
       [](vendle::LevelDoor&, Turret& t) {
         t.active = true;
         t.angle = 1.0f;
       },
       {},
       {0x03, 0x01, 0x03, 0x00, 0x00, 0x80, 0x3F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door->active = false;
    turret->active = false;
    turret->angle = 0.0f;
    // Cleared after the resets, because assigning the old values back can itself set bits that
    // would end up in the delta.
    door->ClearSyncVarDirtyBits();
    turret->ClearSyncVarDirtyBits();
    c.change(*door, *turret);
    for (auto [behaviour, expected] :
         {std::pair<engine::NetworkBehaviour*, Bytes>{door, c.door}, {turret, c.turret}}) {
      // An empty expectation means the behaviour must be untouched by the change, so its bits are
      // checked and nothing is serialised.
      if (expected.empty()) {
        EXPECT_EQ(behaviour->syncVarDirtyBits(), 0u);
        continue;
      }
      engine::NetworkWriter delta;
      behaviour->SerializeDelta(delta);
      EXPECT_EQ(delta.data(), expected);
    }
  }
}

}  // namespace
