#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <asio.hpp>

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

// A stranger's socket on its own loopback address, sending requests to a host.
struct RawSender {
  RawSender(const char* address, uint64_t handshake) : socket(io) {
    socket.open(asio::ip::udp::v4());
    socket.bind({asio::ip::make_address(address), 0});
    socket.non_blocking(true);
    NetworkWriter request;
    request.WriteUInt64(handshake);
    datagram = request.data();
  }
  void Send(const Peer& host, int count) {
    asio::ip::udp::endpoint to(asio::ip::make_address("127.0.0.1"), host.discovery->boundPort());
    for (int i = 0; i < count; ++i) socket.send_to(asio::buffer(datagram), to);
  }
  // Answers waiting in the socket, read to the end.
  int Answers() {
    std::array<uint8_t, 2048> buffer{};
    asio::error_code error;
    int count = 0;
    while (socket.receive(asio::buffer(buffer), 0, error) > 0 && !error) ++count;
    return count;
  }
  asio::io_context io;
  asio::ip::udp::socket socket;
  std::vector<uint8_t> datagram;
};

// A flood of requests is read a bounded number a frame, and one sender earns a few answers
// a second however many it sends; a sender on another address is still answered.
TEST(DiscoveryTest, AFloodOfRequestsIsReadInPortionsAndAnsweredAFewTimes) {
  Peer host(7);
  host.Advertise();
  RawSender flooder("127.0.0.2", 7);
  RawSender honest("127.0.0.3", 7);
  constexpr int kFlood = 200;  // within what a loopback socket holds unread
  flooder.Send(host, kFlood);
  host.world.Tick(1.0f / 60);
  EXPECT_LE(host.discovery->requests, engine::NetworkDiscoveryBase::kDatagramsPerFrame);

  honest.Send(host, 1);  // behind the whole flood in the host's socket
  int honestAnswers = 0;
  ASSERT_TRUE(Pump({&host}, [&] { return (honestAnswers += honest.Answers()) > 0; }));
  EXPECT_EQ(honestAnswers, 1);
  EXPECT_LE(flooder.Answers(), engine::AnswerBudget::kPerSender);
}

}  // namespace

