#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/memory_transport.h"
#include "engine/net/network_client.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "tests/engine/net/session_fixture.h"
#include "tests/support/quiet_world.h"

namespace {

using net_testing::Avatar;

// One peer over the memory network; a player of the test avatar per connection.
struct Peer {
  Peer(engine::MemoryNetwork& network, const std::string& name)
      : world(net_testing::Peer::Settings(name)) {
    net_testing::InstallContent(world);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      transport = &session.AddComponent<engine::MemoryTransport>();
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    transport->network = &network;
    manager->networkAddress = "memory";
    manager->onlineScene = "Lobby";
    manager->offlineScene = "Offline";
    manager->playerPrefab = world.resources().Load("Players/Avatar");
    world.scenes().LoadScene("Offline");
    world.Tick(1.0f / 60);
  }
  Avatar* localAvatar() {
    for (Avatar* avatar : world.FindObjectsOfType<Avatar>()) {
      if (avatar->isLocalPlayer()) return avatar;
    }
    return nullptr;
  }
  Avatar* avatarWithId(uint32_t netId) {
    for (Avatar* avatar : world.FindObjectsOfType<Avatar>()) {
      if (avatar->netId() == netId) return avatar;
    }
    return nullptr;
  }
  bool connected() { return world.Get<engine::NetworkClient>().isConnected(); }

  engine::World world;
  engine::MemoryTransport* transport = nullptr;
  engine::NetworkManager* manager = nullptr;
};

// A dedicated server, an honest client and a client that floods.
struct Session {
  Session() {
    {
      engine::World::Scope scope(server.world);
      EXPECT_TRUE(server.manager->StartServer());
    }
    for (Peer* client : {&honest, &flooder}) {
      engine::World::Scope scope(client->world);
      client->manager->StartClient();
    }
    // A flood bigger than a client's own send queue still leaves it.
    flooder.transport->maxSendQueueBytes = 64 * 1024 * 1024;
    EXPECT_TRUE(RunUntil([&] {
      return honest.localAvatar() && flooder.localAvatar() &&
             honest.avatarWithId(flooder.localAvatar()->netId()) &&
             flooder.avatarWithId(honest.localAvatar()->netId());
    }));
  }
  void Tick() {
    for (Peer* peer : {&server, &honest, &flooder}) peer->world.Tick(1.0f / 60);
  }
  bool RunUntil(const std::function<bool()>& done, int ticks = 300) {
    for (int tick = 0; tick < ticks; ++tick) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  // Ticks from the honest client's shout until its echo comes back: its delay.
  int RoundTrip(const std::string& mark) {
    Avatar& own = *honest.localAvatar();
    Avatar::cmdShout(own, mark);
    for (int tick = 1; tick <= 300; ++tick) {
      Tick();
      if (!own.heard.empty() && own.heard.back() == mark) return tick;
    }
    return -1;
  }
  size_t ServerConnections() { return server.world.Get<engine::NetworkServer>().connections().size(); }

  engine::MemoryNetwork network;
  Peer server{network, "server"};
  Peer honest{network, "honest"};
  Peer flooder{network, "flooder"};
};

// A shout from the flooder to every client, `count` times in one tick.
void Flood(Session& s, size_t count, const std::string& text) {
  engine::World::Scope scope(s.flooder.world);
  Avatar& own = *s.flooder.localAvatar();
  for (size_t i = 0; i < count; ++i) Avatar::cmdShout(own, text);
}

TEST(FloodTest, TheSenderOfAFloodIsDroppedAndTheHonestClientKeepsItsPace) {
  struct Case {
    const char* what;
    size_t perTick;
    size_t length;
    int ticks;  // flooding for as many ticks, or until the flooder is gone
  };
  const Case cases[] = {
      // 4.3 MB relayed to every client: more than a client's send queue holds.
      {"130 shouts of the longest string", 130, 32766, 1},
      {"20,000 short shouts", 20000, 8, 1},
      // Each tick well within what a tick once allowed, but fifty times an honest pace.
      {"40 short shouts a tick", 40, 8, 180},
  };
  for (const Case& c : cases) {
    Session s;
    const int pace = s.RoundTrip("before");
    ASSERT_GT(pace, 0) << c.what;
    // What the honest client heard of the flood, until the flooder's copy goes.
    engine::Ref<Avatar> heardFlooder(s.honest.avatarWithId(s.flooder.localAvatar()->netId()));
    size_t relayedShouts = 0, relayedBytes = 0;
    auto countRelayed = [&] {
      if (!heardFlooder) return;
      relayedShouts = heardFlooder->heard.size();
      relayedBytes = 0;
      for (const std::string& text : heardFlooder->heard) relayedBytes += text.size();
    };

    int flooded = 0;
    ASSERT_TRUE(s.RunUntil([&] {
      if (flooded < c.ticks && s.flooder.connected()) {
        Flood(s, c.perTick, std::string(c.length, 'x'));
        ++flooded;
      }
      countRelayed();
      return !s.flooder.connected();
    }, c.ticks + 30)) << c.what;

    EXPECT_TRUE(s.honest.connected()) << c.what;
    EXPECT_EQ(s.RoundTrip("after"), pace) << c.what;
    EXPECT_EQ(s.ServerConnections(), 1u) << c.what;
    // No more of the flood reached the others than its allowance and the time it ran.
    const engine::ReceiveRate& rate = s.server.world.Get<engine::NetworkServer>().receiveRate;
    const double seconds = rate.savedSeconds + flooded / 60.0;
    countRelayed();
    EXPECT_LE(relayedShouts, rate.messagesPerSecond * seconds) << c.what;
    EXPECT_LE(relayedBytes, rate.bytesPerSecond * seconds) << c.what;
    EXPECT_TRUE(s.server.world.log().Contains(engine::LogLevel::kError, "a second; disconnecting"))
        << c.what;
  }
}

// Commands for another player's object are refused; the refusals write a line a second.
TEST(FloodTest, RefusedCommandsAreLoggedOncePerSecond) {
  Session s;
  uint32_t honestId = s.honest.localAvatar()->netId();
  auto refusals = [&] {
    int count = 0;
    for (const engine::LogLine& line : s.server.world.log().lines()) {
      count += line.text.find("Command CmdShout refused") != std::string::npos;
    }
    return count;
  };
  // As many a tick as the receive rate lets through, several times an honest client's traffic.
  const int perTick = static_cast<int>(
      s.server.world.Get<engine::NetworkServer>().receiveRate.messagesPerSecond / 60);
  auto refusedFlood = [&] {
    engine::World::Scope scope(s.flooder.world);
    Avatar& foreign = *s.flooder.avatarWithId(honestId);
    for (int i = 0; i < perTick; ++i) Avatar::cmdShout(foreign, "not mine");
  };
  for (int tick = 0; tick < 30; ++tick) {
    refusedFlood();
    s.Tick();
  }
  EXPECT_EQ(refusals(), 1);
  for (int tick = 0; tick < 40; ++tick) {
    refusedFlood();
    s.Tick();
  }
  EXPECT_EQ(refusals(), 2);
  EXPECT_TRUE(s.server.avatarWithId(honestId)->commands.empty());
  EXPECT_TRUE(s.flooder.connected()) << "refusals within the budget cost only the command";
}

}  // namespace
