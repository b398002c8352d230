#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/net/session_fixture.h"

namespace {

using engine::LogLevel;
using net_testing::Avatar;
using net_testing::Lamp;
using net_testing::Peer;
using net_testing::RunFrames;
using net_testing::RunUntil;
using net_testing::Turret;

Lamp* FindCrate(Peer& peer) {
  engine::GameObject* crate = peer.world.Find("Crate(Clone)");
  return crate ? crate->GetComponent<Lamp>() : nullptr;
}

// Host with its own client and two remote clients over loopback TCP, through a whole session.
class HostAndTwoClients : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.manager->StartHost());
    ASSERT_TRUE(RunUntil({&host}, [&] { return host.localAvatar() != nullptr; }));
    EXPECT_EQ(host.scene(), "Lobby");
    Join(a);
  }

  void Join(Peer& peer) {
    peer.transport->port = host.transport->boundPort();
    ASSERT_TRUE(peer.manager->StartClient());
    ASSERT_TRUE(RunUntil(everyone(), [&] { return peer.localAvatar() != nullptr; }));
  }

  std::vector<Peer*> everyone() { return {&host, &a, &b}; }

  Peer host{"host"};
  Peer a{"a"};
  Peer b{"b"};
};

TEST_F(HostAndTwoClients, SpawnsStateAndLateJoiner) {
  EXPECT_EQ(a.scene(), "Lobby");
  std::string port = ":" + std::to_string(host.transport->boundPort());
  EXPECT_EQ(host.transport->ServerUri()->rfind("tcp4://", 0), 0u);
  EXPECT_NE(host.transport->ServerUri()->find(port), std::string::npos);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return a.avatars().size() == 2; }));
  Lamp* lamp = a.world.Find("Lamp")->GetComponent<Lamp>();
  EXPECT_TRUE(lamp->isClient());
  EXPECT_TRUE(lamp->active);

  // Spawn on the server reaches the client; then a change travels as a delta.
  engine::GameObject& crate = host.world.Instantiate(*host.world.resources().Load("Props/Crate"));
  host.server().Spawn(crate);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return FindCrate(a) != nullptr; }));
  EXPECT_EQ(FindCrate(a)->netId(), crate.GetComponent<engine::NetworkIdentity>()->netId());
  crate.GetComponent<Lamp>()->active = true;
  ASSERT_TRUE(RunUntil(everyone(), [&] { return FindCrate(a)->active.value(); }));

  // Only changes travel: the client's local edit survives a write of the same value.
  FindCrate(a)->active = false;
  crate.GetComponent<Lamp>()->active = true;
  RunFrames(everyone(), 20);
  EXPECT_FALSE(FindCrate(a)->active);

  // A late joiner gets every object in its current state, and every player.
  Join(b);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return b.avatars().size() == 3 && FindCrate(b); }));
  EXPECT_TRUE(FindCrate(b)->active);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return a.avatars().size() == 3; }));
  EXPECT_EQ(host.avatars().size(), 3u);

  // Server-side removal removes it everywhere.
  host.server().Destroy(crate);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return !FindCrate(a) && !FindCrate(b); }));
}

TEST_F(HostAndTwoClients, CommandsAndCalls) {
  Join(b);
  ASSERT_TRUE(
      RunUntil(everyone(), [&] { return a.avatars().size() == 3 && b.avatars().size() == 3; }));
  Avatar* aOwn = a.localAvatar();
  uint32_t bNetId = b.localAvatar()->netId();

  // A command from the owner runs on the server; its client call reaches every client,
  // the host's own client included.
  Avatar::cmdShout(*aOwn, std::string("hi"));
  Avatar* onHost = host.avatarOwnedBy(aOwn->netId());
  ASSERT_TRUE(RunUntil(everyone(), [&] {
    return onHost->heard.size() == 1 && aOwn->heard.size() == 1 &&
           b.avatarOwnedBy(aOwn->netId())->heard.size() == 1;
  }));
  EXPECT_EQ(onHost->commands, std::vector<std::string>{"hi"});
  EXPECT_EQ(aOwn->heard.front(), "hi");

  // Text that is not UTF-8 makes the command malformed: it is dropped, nobody hears it.
  Avatar::cmdShout(*aOwn, std::string("\xff\xfe\xc3\x28"));
  Avatar::cmdShout(*aOwn, std::string("h\xc3\xa9"));
  ASSERT_TRUE(RunUntil(everyone(), [&] { return aOwn->heard.size() == 2; }));
  EXPECT_EQ(onHost->commands, (std::vector<std::string>{"hi", "h\xc3\xa9"}));
  EXPECT_TRUE(host.world.log().Contains(LogLevel::kError, "not UTF-8"));

  // A command on somebody else's object is refused.
  Avatar::cmdShout(*a.avatarOwnedBy(bNetId), std::string("not mine"));
  ASSERT_TRUE(RunUntil(everyone(), [&] {
    return host.world.log().Contains(LogLevel::kWarning, "Command CmdShout refused");
  }));
  EXPECT_TRUE(host.avatarOwnedBy(bNetId)->commands.empty());

  // A target call reaches only the one connection.
  Avatar* bOnHost = host.avatarOwnedBy(bNetId);
  Avatar::targetWhisper(*bOnHost, bOnHost->netIdentity()->connectionToClient(),
                        std::string("psst"));
  ASSERT_TRUE(RunUntil(everyone(), [&] { return b.localAvatar()->whispers.size() == 1; }));
  RunFrames(everyone(), 10);
  EXPECT_TRUE(a.avatarOwnedBy(bNetId)->whispers.empty());
  EXPECT_TRUE(bOnHost->whispers.empty());

  // Calls where the needed side is not running.
  Avatar::rpcHear(*aOwn, std::string("from a client"));
  EXPECT_TRUE(a.world.log().Contains(LogLevel::kError, "RPC Function RpcHear called on client."));
  EXPECT_TRUE(engine::RequireServer(host.world, "System.Void Avatar::Test()"));
  EXPECT_FALSE(engine::RequireServer(a.world, "System.Void Dynamite::Detonate()"));
  EXPECT_TRUE(a.world.log().Contains(LogLevel::kWarning,
                                     "[Server] function 'System.Void Dynamite::Detonate()' called "
                                     "when server was not active"));
}

TEST_F(HostAndTwoClients, SceneChangeRecreatesPlayers) {
  Join(b);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return b.avatars().size() == 3; }));
  uint32_t oldNetId = a.localAvatar()->netId();

  host.manager->ServerChangeScene("Level");
  ASSERT_TRUE(RunUntil(everyone(), [&] {
    for (Peer* peer : everyone()) {
      if (peer->scene() != "Level" || peer->avatars().size() != 3 || !peer->localAvatar()) {
        return false;
      }
    }
    return true;
  }));
  EXPECT_NE(a.localAvatar()->netId(), oldNetId);
  Turret* turret = b.world.Find("Turret")->GetComponent<Turret>();
  EXPECT_TRUE(turret->isClient());
  EXPECT_EQ(turret->angle, 30.0f);
}

TEST_F(HostAndTwoClients, LeavingClientAndStoppingHost) {
  Join(b);
  ASSERT_TRUE(RunUntil(everyone(), [&] { return a.avatars().size() == 3; }));

  b.manager->StopClient();
  ASSERT_TRUE(
      RunUntil(everyone(), [&] { return host.avatars().size() == 2 && a.avatars().size() == 2; }));
  EXPECT_EQ(b.scene(), "Offline");
  EXPECT_TRUE(b.avatars().empty());

  host.manager->StopHost();
  ASSERT_TRUE(RunUntil(everyone(), [&] { return a.scene() == "Offline"; }));
  EXPECT_FALSE(a.client().active());
  EXPECT_FALSE(a.client().disconnectReason().empty());
  EXPECT_EQ(host.scene(), "Offline");
  EXPECT_TRUE(a.avatars().empty());
}

TEST_F(HostAndTwoClients, ClientMeasuresRoundTrip) {
  a.client().pingInterval = 0;
  ASSERT_TRUE(RunUntil(everyone(), [&] { return a.client().rtt() > 0; }));
  EXPECT_LT(a.client().rtt(), 5.0);
}

}  // namespace

namespace {

int Count(const engine::Log& log, const std::string& text) {
  int count = 0;
  for (const engine::LogLine& line : log.lines()) count += line.text.find(text) != std::string::npos;
  return count;
}

// A client that tries again and again where nobody listens says so once, and once more only
// after it has been connected in between.
TEST(ConnectAttempts, WhereNobodyAnswersTheClientSaysSoOnceUntilItConnects) {
  Peer gone{"gone"};
  ASSERT_TRUE(gone.manager->StartHost());
  const uint16_t nobody = gone.transport->boundPort();
  gone.manager->StopHost();
  Peer host{"host"};
  ASSERT_TRUE(host.manager->StartHost());
  Peer client{"client"};
  auto attempt = [&](uint16_t port) {
    client.transport->port = port;
    ASSERT_TRUE(client.manager->StartClient());
    ASSERT_TRUE(RunUntil({&host, &client}, [&] {
      return !client.client().active() || client.client().isConnected();
    }));
  };
  const std::string unanswered = "Could not connect to the server";
  for (int i = 0; i < 3; ++i) attempt(nobody);
  EXPECT_EQ(Count(client.world.log(), unanswered), 1);
  attempt(host.transport->boundPort());
  EXPECT_TRUE(client.client().isConnected());
  client.manager->StopClient();
  for (int i = 0; i < 2; ++i) attempt(nobody);
  EXPECT_EQ(Count(client.world.log(), unanswered), 2);
}

}  // namespace
