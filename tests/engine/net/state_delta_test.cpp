/*
 * Checks over an in-memory transport that the server sends only variables that have changed. A
 * Session first ticks server and client together until the client has the scene's flags. After
 * that, ReadFrame ticks the server alone and polls the client's transport into a StateCounter, so
 * the test reads the messages in the client's place. The client's flags therefore go stale from
 * the first counted frame, and later checks must look at the messages instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/frame.h"
#include "engine/net/memory_transport.h"
#include "engine/net/messages.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_reader.h"
#include "tests/support/quiet_world.h"

namespace {

class Flag : public engine::NetworkBehaviour {
 public:
  // The order of declaration decides the bits of the change mask: on is 1 and count is 2. The
  // masks expected in the last test depend on it.
  SyncVar<bool> on{this};
  SyncVar<int32_t> count{this};
};

constexpr int kFlags = 3;

void InstallFlags(engine::World& world) {
  world.scenes().Register(
      "Flags",
      [](engine::World& w) {
        for (int i = 0; i < kFlags; ++i) {
          engine::GameObject& root = w.CreateObject("Flag");
          root.AddComponent<engine::NetworkIdentity>();
          // On a child, so its variables travel with the networked object above it.
          engine::GameObject& pole = w.CreateObject("Pole", &root.transform());
          pole.AddComponent<Flag>();
        }
      },
      0);
}

struct Peer {
  explicit Peer(engine::MemoryNetwork& network) {
    InstallFlags(world);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      transport = &session.AddComponent<engine::MemoryTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    transport->network = &network;
    manager->onlineScene = "Flags";
    manager->networkAddress = "memory";
  }
  std::vector<Flag*> flags() { return world.FindObjectsOfType<Flag>(); }

  engine::World world{testing_support::Quiet()};
  engine::MemoryTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;
};

// The network ids of the state messages in what a client receives.
struct StateCounter final : engine::TransportClientEvents {
  void OnClientConnected() override {}
  // Reads only the start of each state message: type, net id, component mask, variable mask. The
  // reader moves forward with each call, so a field that is not needed must still be read to reach
  // the next.
  void OnClientFrame(std::span<const uint8_t> frame) override {
    engine::ForEachMessage(frame, [&](std::span<const uint8_t> message) {
      engine::NetworkReader reader(message);
      // Leaves only the lambda, so the frame's other messages are still visited.
      if (reader.ReadByte() != static_cast<uint8_t>(engine::MessageType::kState)) return;
      states.push_back(reader.ReadPackedUInt32());
      reader.ReadPackedUInt64();  // which components: a flag has one
      variables.push_back(reader.ReadPackedUInt64());
    });
  }
  void OnClientDisconnected() override {}
  std::vector<uint32_t> states;
  // The change mask of each state message's flag.
  std::vector<uint64_t> variables;
};

struct Session {
  // Each side starts within a Scope of its own world; the inner braces end the server's before the
  // client's begins.
  Session() {
    {
      engine::World::Scope scope(server.world);
      EXPECT_TRUE(server.manager->StartServer());
    }
    engine::World::Scope scope(client.world);
    client.manager->StartClient();
  }
  // The server ticks first, so what it sends can be handled by the client in the same round. The
  // limit is 300 rounds, or five seconds of game time, with no waiting in real time.
  bool RunUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 300; ++frame) {
      server.world.Tick(1.0f / 60);
      client.world.Tick(1.0f / 60);
      if (done()) return true;
    }
    return false;
  }
  // One server frame whose state messages are counted instead of handled by the client.
  std::vector<uint32_t> CountedFrame() { return ReadFrame().states; }
  // Whatever is waiting in the client's transport is counted, not just this tick's output. Call it
  // after RunUntil, which ends on a client tick, so that older frames have been taken.
  StateCounter ReadFrame() {
    server.world.Tick(1.0f / 60);
    StateCounter counter;
    client.transport->ClientPoll(counter);
    return counter;
  }

  // Declared before the peers, so it is built first and destroyed last; both transports keep its
  // address.
  engine::MemoryNetwork network;
  Peer server{network};
  Peer client{network};
};

TEST(StateDeltaTest, ChangedVariablesReachTheClientAndUnchangedOnesSendNothing) {
  Session s;
  ASSERT_TRUE(s.RunUntil([&] {
    auto flags = s.client.flags();
    // Flags may exist on the client before they are networked, so the last one must also have its
    // net id.
    return flags.size() == kFlags && flags.back()->netId() != 0;
  }));
  std::vector<Flag*> flags = s.server.flags();
  flags[1]->on = true;
  flags[2]->count = 7;
  ASSERT_TRUE(s.RunUntil([&] {
    std::vector<Flag*> seen = s.client.flags();
    // Flags are paired by index, which relies on both worlds listing them in the same order.
    return seen[1]->on && seen[2]->count == 7;
  }));
  EXPECT_FALSE(s.client.flags()[0]->on);

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Flag*> sent;
  };
  // The cases run in order and build on each other: the second writes back the true and 7 set
  // above. The last writes flag 2 before flag 0 but expects 0 first, so the order of sending does
  // not follow the order of writing.
  const std::vector<Case> cases = {
      {"nothing written", [] {}, {}},
      {"the values they hold", [&] { flags[1]->on = true, flags[2]->count = 7; }, {}},
      {"one changed", [&] { flags[0]->count = 3; }, {flags[0]}},
      {"changed twice in a frame", [&] { flags[2]->on = true, flags[2]->count = 8; }, {flags[2]}},
      {"two, newest first",
       [&] { flags[2]->on = false, flags[0]->on = true; },
       {flags[0], flags[2]}},
  };
  for (const Case& c : cases) {
    c.change();
    std::vector<uint32_t> expected;
    for (Flag* flag : c.sent) expected.push_back(flag->netId());
    // Compares order and number too, so a flag sent twice in one frame would fail.
    EXPECT_EQ(s.CountedFrame(), expected) << c.what;
    EXPECT_TRUE(s.CountedFrame().empty()) << c.what << ", the frame after";
  }
}

// A sent change is forgotten: the object's next delta carries only what changed since.
TEST(StateDeltaTest, TheDeltaAfterASendCarriesOnlyTheNewChange) {
  Session s;
  ASSERT_TRUE(s.RunUntil([&] {
    auto flags = s.client.flags();
    return flags.size() == kFlags && flags.back()->netId() != 0;
  }));
  Flag& flag = *s.server.flags()[0];
  constexpr uint64_t kOnBit = 1, kCountBit = 2;

  flag.count = 5;
  EXPECT_EQ(s.ReadFrame().variables, std::vector<uint64_t>{kCountBit});
  flag.on = true;
  // A mask of 3 here would mean that the count change, already sent, was still marked.
  EXPECT_EQ(s.ReadFrame().variables, std::vector<uint64_t>{kOnBit});
  EXPECT_TRUE(s.ReadFrame().variables.empty());
}

}  // namespace
