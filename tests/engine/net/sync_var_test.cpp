/*
 * Pins down the change bits of SyncVar members and the exact bytes they are sent as. Tests build
 * an object through Fixture, assign to its variables, then compare the dirty bits or the output of
 * SerializeDelta and SerializeFull. Two tests feed such bytes to a second object: a whole message
 * must arrive there, and a cut one must leave it as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::NetworkBehaviour;
using engine::NetworkReader;
using engine::NetworkWriter;
using Bytes = std::vector<uint8_t>;

class Switchable : public NetworkBehaviour {
 public:
  SyncVar<bool> active{this};
};

class AutoTurret : public Switchable {
 public:
  SyncVar<float> angle{this};
};

class Sign : public NetworkBehaviour {
 public:
  SyncVar<std::string> text{this, "hello"};
  SyncVar<int32_t> count{this};
};

struct Fixture {
  engine::World world{testing_support::Quiet()};
  template <class T>
  T& Make() {
    T* made = nullptr;
    // The pointer is captured by reference because the component exists only once the callback has
    // run.
    world.Build([&] {
      engine::GameObject& object = world.CreateObject("object");
      object.AddComponent<engine::NetworkIdentity>();
      made = &object.AddComponent<T>();
    });
    return *made;
  }
};

TEST(SyncVarTest, BitsFollowDeclarationOrderBaseFirst) {
  Fixture f;
  AutoTurret& turret = f.Make<AutoTurret>();
  EXPECT_EQ(turret.active.changeBit(), 1u);
  EXPECT_EQ(turret.angle.changeBit(), 2u);
  EXPECT_EQ(turret.syncVarCount(), 2);
}

TEST(SyncVarTest, EqualValueSetsNoBitDifferentValueDoes) {
  Fixture f;
  AutoTurret& turret = f.Make<AutoTurret>();
  // Both assignments repeat the value the variable already holds, so neither may mark it dirty.
  turret.active = false;
  turret.angle = 0.0f;
  EXPECT_EQ(turret.syncVarDirtyBits(), 0u);
  turret.angle = 45.0f;
  EXPECT_EQ(turret.syncVarDirtyBits(), 2u);
  EXPECT_EQ(turret.angle, 45.0f);
}

TEST(SyncVarTest, TwoLevelDeltaCarriesTheMaskTwice) {
  Fixture f;
  AutoTurret& turret = f.Make<AutoTurret>();
  turret.angle = 1.0f;  // bit 2 only
  NetworkWriter delta;
  turret.SerializeDelta(delta);
  // Switchable level: mask 2, no value; AutoTurret level: mask 2, then angle.
  EXPECT_EQ(delta.data(), (Bytes{0x02, 0x02, 0x00, 0x00, 0x80, 0x3F}));

  turret.active = true;  // now bits 1 and 2
  NetworkWriter both;
  turret.SerializeDelta(both);
  EXPECT_EQ(both.data(), (Bytes{0x03, 0x01, 0x03, 0x00, 0x00, 0x80, 0x3F}));

  AutoTurret& copy = f.Make<AutoTurret>();
  NetworkReader reader(both.data());
  // The flag is false for a delta and true for full state, as in the Deserialize call further
  // down.
  copy.Stage(reader, false);
  copy.Commit();
  EXPECT_TRUE(copy.active);
  EXPECT_EQ(copy.angle, 1.0f);
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(SyncVarTest, FullStateWritesEveryVariableWithoutMask) {
  Fixture f;
  AutoTurret& turret = f.Make<AutoTurret>();
  turret.active = true;
  // With no dirty bit left, the 0x01 in the output proves that full state does not depend on the
  // bits.
  turret.ClearSyncVarDirtyBits();
  NetworkWriter full;
  turret.SerializeFull(full);
  EXPECT_EQ(full.data(), (Bytes{0x01, 0x00, 0x00, 0x00, 0x00}));
}

TEST(SyncVarTest, MessageThatFailsHalfwayAppliesNothing) {
  Fixture f;
  Sign& sign = f.Make<Sign>();
  sign.text = "changed";
  sign.count = 5;
  NetworkWriter full;
  sign.SerializeFull(full);
  // Dropping the last byte leaves text readable and makes count, declared after it, fail. A reader
  // that applied values as it went would already have overwritten "hello".
  Bytes truncated(full.data().begin(), full.data().end() - 1);

  Sign& copy = f.Make<Sign>();
  auto* identity = copy.GetComponent<engine::NetworkIdentity>();
  NetworkReader reader(truncated);
  EXPECT_THROW(identity->Deserialize(reader, true), engine::NetworkReadError);
  EXPECT_EQ(copy.text.value(), "hello");
  EXPECT_EQ(copy.count, 0);
}

}  // namespace
