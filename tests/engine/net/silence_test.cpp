#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/net/session_fixture.h"

namespace {

using net_testing::Avatar;
using net_testing::Peer;
using net_testing::RunFrames;
using net_testing::RunUntil;

// A host with its own client and two remote clients over loopback TCP.
struct Session {
  Session() {
    EXPECT_TRUE(host.manager->StartHost());
    for (Peer* client : {&a, &b}) {
      client->transport->port = host.transport->boundPort();
      EXPECT_TRUE(client->manager->StartClient());
    }
    EXPECT_TRUE(RunUntil({&host, &a, &b}, [&] { return Avatars() == std::vector<size_t>{3, 3, 3}; }));
  }
  std::vector<size_t> Avatars() {
    return {host.avatars().size(), a.avatars().size(), b.avatars().size()};
  }
  // Ticks `running` for `seconds` of game time while the others stand still, as a hung or
  // suspended process whose sockets stay open.
  void RunOnly(const std::vector<Peer*>& running, float seconds) {
    RunFrames(running, static_cast<int>(seconds * 60));
  }
  Peer host{"host"};
  Peer a{"a"};
  Peer b{"b"};
};

// Silence past the timeout ends a connection on either side; a shorter stall, or an idle
// link kept alive by the heartbeat, does not.
TEST(Silence, ASilentPeerIsDroppedAndABrieflyBusyOneKept) {
  enum class Stalls { kNobody, kHost, kClient };
  struct Case {
    const char* name;
    Stalls stalls;
    float seconds;
    bool dropped;
  };
  const Case cases[] = {
      {"an idle link", Stalls::kNobody, 20, false},
      {"a host busy for 3 s", Stalls::kHost, 3, false},
      {"a client busy for 3 s", Stalls::kClient, 3, false},
      {"a host stopped for 8 s", Stalls::kHost, 8, true},
      {"a client stopped for 8 s", Stalls::kClient, 8, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Session session;
    Peer& host = session.host;
    Peer& a = session.a;
    Peer& b = session.b;
    switch (test.stalls) {
      case Stalls::kNobody: session.RunOnly({&host, &a, &b}, test.seconds); break;
      case Stalls::kHost: session.RunOnly({&a, &b}, test.seconds); break;
      case Stalls::kClient: session.RunOnly({&host, &a}, test.seconds); break;
    }
    if (!test.dropped) {
      session.RunOnly({&host, &a, &b}, 1);
      EXPECT_TRUE(a.client().isConnected() && b.client().isConnected());
      EXPECT_EQ(session.Avatars(), (std::vector<size_t>{3, 3, 3}));
    } else if (test.stalls == Stalls::kHost) {
      EXPECT_FALSE(a.client().active());
      EXPECT_FALSE(b.client().active());
      EXPECT_TRUE(a.world.log().Contains(engine::LogLevel::kWarning, "No word from the server"));
    } else {
      // The host let the silent client go; the other plays on and sees it leave.
      EXPECT_EQ(host.avatars().size(), 2u);
      EXPECT_TRUE(RunUntil({&host, &a}, [&] { return a.avatars().size() == 2; }));
      EXPECT_TRUE(a.client().isConnected());
      EXPECT_TRUE(RunUntil({&b}, [&] { return !b.client().active(); }));
    }
  }
}

// A client that stops reading while the host keeps sending fills its send queue and is let
// go; the host holds no more than the queue's limit for it, and the reader keeps up.
TEST(Silence, AClientThatStopsReadingIsDroppedWhenItsQueueIsFull) {
  Session session;
  Peer& host = session.host;
  host.transport->maxSendQueueBytes = 256 * 1024;
  host.server().silenceTimeout = 3600;  // the queue, not the silence, lets it go
  session.a.client().silenceTimeout = 3600;
  Avatar* loud = host.localAvatar();
  const std::string news(100, 'n');
  size_t heard = 0;
  EXPECT_TRUE(RunUntil({&host, &session.a}, [&] {
    for (int call = 0; call < 160; ++call) Avatar::rpcHear(*loud, news);
    return host.avatars().size() == 2;
  }));
  EXPECT_TRUE(host.world.log().Contains(engine::LogLevel::kWarning, "cannot keep up"));
  for (Avatar* avatar : session.a.avatars()) heard += avatar->heard.size();
  EXPECT_GT(heard, 0u);
  EXPECT_TRUE(session.a.client().isConnected());
}

}  // namespace
