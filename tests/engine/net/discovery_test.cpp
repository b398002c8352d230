#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
  explicit Peer(uint64_t handshake, engine::WorldSettings settings = testing_support::Quiet())
      : world(std::move(settings)) {
    world.Build(
        [&] { discovery = &world.CreateObject("Discovery").AddComponent<EchoDiscovery>(); });
    discovery->secretHandshake = handshake;
    discovery->broadcastAddress = "127.255.255.255";
    world.Tick(1.0f / 60);
  }
  // Answers on a port the system picked, so no other process can hold it.
  void Advertise() {
    discovery->port = 0;
    discovery->AdvertiseServer();
    ASSERT_TRUE(discovery->advertising());
  }
  void Search(const Peer& host) {
    discovery->port = host.discovery->boundPort();
    discovery->StartDiscovery();
  }
  engine::World world;
  EchoDiscovery* discovery = nullptr;
};

// Ticks until `done`, with a deadline that only guards against a hang.
bool Pump(std::vector<Peer*> peers, const std::function<bool()>& done) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < limit) {
    for (Peer* peer : peers) peer->world.Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

TEST(DiscoveryTest, RequestIsAnsweredToTheRequester) {
  Peer host(0xC0FFEE);
  Peer client(0xC0FFEE);
  host.Advertise();
  client.Search(host);
  ASSERT_TRUE(Pump({&host, &client}, [&] { return !client.discovery->found.empty(); }));
  EXPECT_EQ(client.discovery->found.front(), "host@127.0.0.1");
  EXPECT_FALSE(host.discovery->searching());
}

// The stranger asks first; once the host has answered the friend who asked after it, the
// stranger's request has been read too, and was ignored.
TEST(DiscoveryTest, ForeignHandshakeIsIgnoredAndMalformedDropped) {
  Peer host(1);
  Peer stranger(2);
  Peer friendly(1);
  host.Advertise();
  stranger.Search(host);
  friendly.Search(host);
  ASSERT_TRUE(
      Pump({&host, &stranger, &friendly}, [&] { return !friendly.discovery->found.empty(); }));
  EXPECT_EQ(host.discovery->requests, 1);
  EXPECT_TRUE(stranger.discovery->found.empty());

  // An answer with the right handshake but a cut-off record is dropped.
  NetworkWriter cut;
  cut.WriteUInt64(2);
  cut.WriteUInt16(50);
  stranger.discovery->HandleDatagram(cut.data(), {"127.0.0.1", 1}, false);
  EXPECT_TRUE(stranger.discovery->found.empty());
  EXPECT_TRUE(stranger.world.log().Contains(engine::LogLevel::kWarning, "Malformed discovery"));
}

// A stream of broken answers warns once a second, not once a datagram.
TEST(DiscoveryTest, MalformedDatagramsWarnOncePerSecond) {
  Peer searcher(2);
  NetworkWriter cut;
  cut.WriteUInt64(2);
  cut.WriteUInt16(50);
  auto warnings = [&] {
    int count = 0;
    for (const engine::LogLine& line : searcher.world.log().lines()) {
      count += line.text.find("Malformed discovery") != std::string::npos;
    }
    return count;
  };
  for (int i = 0; i < 500; ++i) searcher.discovery->HandleDatagram(cut.data(), {"127.0.0.1", 1}, false);
  EXPECT_EQ(warnings(), 1);
  for (int frame = 0; frame < 70; ++frame) searcher.world.Tick(1.0f / 60);
  for (int i = 0; i < 500; ++i) searcher.discovery->HandleDatagram(cut.data(), {"127.0.0.1", 1}, false);
  EXPECT_EQ(warnings(), 2);
  EXPECT_TRUE(searcher.discovery->found.empty());
}

// VENDLE_DISCOVERY_BROADCAST wins over the World's setting, which wins over the component's.
TEST(DiscoveryTest, EnvironmentOverridesTheSettingWhichOverridesTheComponent) {
  struct Case {
    const char* environment;
    const char* setting;
    const char* expected;
  };
  const Case cases[] = {
      {"127.0.0.9", "127.0.0.8", "127.0.0.9"},
      {nullptr, "127.0.0.8", "127.0.0.8"},
      {nullptr, "", "127.0.0.7"},
  };
  const char* inherited = std::getenv("VENDLE_DISCOVERY_BROADCAST");
  const std::string restore = inherited ? inherited : "";
  for (const Case& test : cases) {
    if (test.environment) {
      setenv("VENDLE_DISCOVERY_BROADCAST", test.environment, 1);
    } else {
      unsetenv("VENDLE_DISCOVERY_BROADCAST");
    }
    engine::WorldSettings settings = testing_support::Quiet();
    settings.discoveryBroadcast = test.setting;
    Peer peer(1, settings);
    peer.discovery->broadcastAddress = "127.0.0.7";
    EXPECT_EQ(peer.discovery->EffectiveBroadcastAddress(), test.expected) << test.setting;
  }
  // The rest of the process stays on loopback.
  setenv("VENDLE_DISCOVERY_BROADCAST", restore.empty() ? "127.255.255.255" : restore.c_str(), 1);
}

}  // namespace
