#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_discovery_base.h"
#include "tests/support/quiet_world.h"

namespace {

using engine::DiscoveryEndpoint;
using engine::NetworkReader;
using engine::NetworkWriter;

// Requests carry nothing; answers carry one string.
class EchoDiscovery : public engine::NetworkDiscoveryBase {
 public:
  std::string answer = "host";
  std::vector<std::string> found;
  int requests = 0;

 protected:
  void WriteRequest(NetworkWriter&) override {}
  bool ProcessRequest(NetworkReader&, const DiscoveryEndpoint&, NetworkWriter& out) override {
    ++requests;
    out.WriteString(answer);
    return true;
  }
  void ProcessResponse(NetworkReader& in, const DiscoveryEndpoint& from) override {
    found.push_back(in.ReadString().value_or("") + "@" + from.address);
  }
};

struct Peer {
  Peer(uint64_t handshake, uint16_t port) {
    world.Build(
        [&] { discovery = &world.CreateObject("Discovery").AddComponent<EchoDiscovery>(); });
    discovery->secretHandshake = handshake;
    discovery->port = port;
    discovery->broadcastAddress = "127.255.255.255";
    world.Tick(1.0f / 60);
  }
  engine::World world{testing_support::Quiet()};
  EchoDiscovery* discovery = nullptr;
};

void Pump(std::vector<Peer*> peers, const std::function<bool()>& done,
          std::chrono::milliseconds longest = std::chrono::seconds(3)) {
  auto limit = std::chrono::steady_clock::now() + longest;
  while (!done() && std::chrono::steady_clock::now() < limit) {
    for (Peer* peer : peers) peer->world.Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Every test uses its own port: CTest runs them in parallel.
TEST(DiscoveryTest, RequestIsAnsweredToTheRequester) {
  Peer host(0xC0FFEE, 47811);
  Peer client(0xC0FFEE, 47811);
  host.discovery->AdvertiseServer();
  ASSERT_TRUE(host.discovery->advertising());
  client.discovery->StartDiscovery();
  Pump({&host, &client}, [&] { return !client.discovery->found.empty(); });
  ASSERT_FALSE(client.discovery->found.empty());
  EXPECT_EQ(client.discovery->found.front(), "host@127.0.0.1");
  EXPECT_FALSE(host.discovery->searching());
}

TEST(DiscoveryTest, ForeignHandshakeIsIgnoredAndMalformedDropped) {
  Peer host(1, 47812);
  Peer stranger(2, 47812);
  host.discovery->AdvertiseServer();
  stranger.discovery->StartDiscovery();
  Pump(
      {&host, &stranger}, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(host.discovery->requests, 0);
  EXPECT_TRUE(stranger.discovery->found.empty());

  // An answer with the right handshake but a cut-off record is dropped.
  engine::World::Scope scope(stranger.world);
  NetworkWriter cut;
  cut.WriteUInt64(2);
  cut.WriteUInt16(50);
  stranger.discovery->HandleDatagram(cut.data(), {"127.0.0.1", 1}, false);
  EXPECT_TRUE(stranger.discovery->found.empty());
  EXPECT_TRUE(stranger.world.log().Contains(engine::LogLevel::kWarning, "Malformed discovery"));
}

TEST(DiscoveryTest, EnvironmentOverridesTheBroadcastAddress) {
  Peer peer(1, 47813);
  const char* forced = std::getenv("VENDLE_DISCOVERY_BROADCAST");
  peer.discovery->broadcastAddress = "127.0.0.1";
  if (forced && *forced) {
    EXPECT_EQ(peer.discovery->EffectiveBroadcastAddress(), forced);
  } else {
    EXPECT_EQ(peer.discovery->EffectiveBroadcastAddress(), "127.0.0.1");
  }
}

}  // namespace
