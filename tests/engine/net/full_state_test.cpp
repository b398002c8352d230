/*
 * Checks that a client joining after one behaviour of a networked object was destroyed still reads
 * the right values for the behaviour behind it. Each Peer owns a complete world with its own
 * session object, and the peers meet through one memory network that the test creates before them.
 * The server changes its values and destroys the front counter before the second peer exists, so
 * the newcomer can learn them only from what it is sent on joining.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "tests/support/quiet_world.h"

namespace {

class Counter : public engine::NetworkBehaviour {
 public:
  SyncVar<int32_t> count{this};
  SyncVar<bool> on{this};
};

// One networked object with two counters on children: destroying the first alone leaves an
// empty slot ahead of the second.
struct Peer {
  explicit Peer(engine::MemoryNetwork& network) {
    world.scenes().Register(
        "Pair",
        [](engine::World& w) {
          engine::GameObject& root = w.CreateObject("Pair");
          root.AddComponent<engine::NetworkIdentity>();
          w.CreateObject("Front", &root.transform()).AddComponent<Counter>();
          w.CreateObject("Back", &root.transform()).AddComponent<Counter>();
        },
        0);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      transport = &session.AddComponent<engine::MemoryTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    // These pointers are filled in by the Build callback, so the settings come after it and before
    // the test starts the manager.
    transport->network = &network;
    manager->onlineScene = "Pair";
    manager->networkAddress = "memory";
  }
  Counter* counter(const std::string& name) {
    for (Counter* counter : world.FindObjectsOfType<Counter>()) {
      if (counter->gameObject().name == name) return counter;
    }
    return nullptr;
  }
  // Ticks this world first, then the other, and tests the condition after both. It gives up after
  // 300 frames, which is 5 simulated seconds.
  bool RunUntil(Peer& other, const std::function<bool()>& done) {
    for (int frame = 0; frame < 300; ++frame) {
      world.Tick(1.0f / 60);
      other.world.Tick(1.0f / 60);
      if (done()) return true;
    }
    return false;
  }
  int errors() {
    int count = 0;
    for (const auto& line : world.log().lines()) count += line.level == engine::LogLevel::kError;
    return count;
  }

  engine::World world{testing_support::Quiet()};
  engine::MemoryTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;
};

TEST(FullStateTest, ALateJoinerReadsTheStateBehindAComponentDestroyedAlone) {
  engine::MemoryNetwork network;
  Peer server(network);
  {
    engine::World::Scope scope(server.world);
    ASSERT_TRUE(server.manager->StartServer());
  }
  server.world.Tick(1.0f / 60);
  ASSERT_NE(server.counter("Back"), nullptr);
  server.counter("Back")->count = 7;
  server.counter("Back")->on = true;
  // Removes the component and leaves its game object; the null check below comes after a tick.
  server.world.Destroy(*server.counter("Front"));
  server.world.Tick(1.0f / 60);
  ASSERT_EQ(server.counter("Front"), nullptr);

  Peer late(network);
  {
    engine::World::Scope scope(late.world);
    late.manager->StartClient();
  }
  ASSERT_TRUE(late.RunUntil(server, [&] {
    // Looked up again on each frame, because the counter may not exist until the scene has loaded
    // and the object has spawned.
    Counter* back = late.counter("Back");
    return back && back->netId() != 0 && back->gameObject().activeInHierarchy();
  }));
  EXPECT_EQ(late.counter("Back")->count, 7);
  EXPECT_TRUE(late.counter("Back")->on);
  EXPECT_EQ(late.errors(), 0);
}

}  // namespace
