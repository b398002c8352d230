/*
 * Tests how a networked rigid body is simulated by the peer with authority and followed by the
 * others. Session runs a host and its clients in one process, each a BodyPeer with a world of its
 * own, and ticks them in turn over memory or TCP. The tests cover following, ownership, refused
 * states and handing a body over. CountingFixture replaces the client with a bare transport, so
 * that a test can count the state messages on the wire.
 */
#include "engine/net/network_rigidbody2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

#include "engine/core/game_object.h"
#include "engine/net/frame.h"
#include "engine/net/memory_transport.h"
#include "engine/net/messages.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/net/session_fixture.h"

namespace {

using engine::LogLevel;
using engine::NetworkRigidbody2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;

// A ground, a server-simulated crate falling onto it, and players that steer their own puck.
void InstallArena(engine::World& world) {
  world.resources().Register("Players/Puck", [](engine::GameObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    // Without gravity a puck moves only as a test tells it to, so its expected position is simply
    // velocity times time.
    root.AddComponent<Rigidbody2D>().SetGravityScale(0);
    root.AddComponent<NetworkRigidbody2D>().clientAuthority = true;
  }, engine::Replication::kNetworked);
  world.scenes().Register(
      "Offline", [](engine::World&) {}, 0);
  world.scenes().Register(
      "Arena",
      [](engine::World& w) {
        engine::GameObject& ground = w.CreateObject("Ground");
        ground.transform().SetPosition({0, -1});
        // With the collider centred on its object, the top of the ground is at -1 + 0.5 = -0.5. A
        // crate 0.5 high then rests with its centre near -0.25, which is why the tests take y
        // below 0 as proof that it landed.
        ground.AddComponent<engine::BoxCollider2D>().SetSize({20, 1});
        engine::GameObject& crate = w.CreateObject("Crate");
        crate.transform().SetPosition({0.3f, 4});
        crate.transform().SetRotation(20);
        crate.AddComponent<engine::NetworkIdentity>();
        crate.AddComponent<Rigidbody2D>();
        crate.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        crate.AddComponent<NetworkRigidbody2D>();
      },
      1);
}

enum class Wire { kMemory, kTcp };

struct BodyPeer {
  BodyPeer(const std::string& name, Wire wire, engine::MemoryNetwork& network)
      : world(net_testing::Peer::Settings(name)) {
    InstallArena(world);
    world.Build([&] {
      engine::GameObject& session = world.CreateObject("Session");
      if (wire == Wire::kTcp) {
        tcp = &session.AddComponent<engine::TcpTransport>();
        // Port 0 lets the system pick a free port, so that parallel runs don't collide. Session
        // gives the port the host was bound to to each client before that client starts.
        tcp->port = 0;
      } else {
        session.AddComponent<engine::MemoryTransport>().network = &network;
      }
      manager = &session.AddComponent<engine::NetworkManager>();
    });
    manager->networkAddress = wire == Wire::kTcp ? "127.0.0.1" : "memory";
    manager->onlineScene = "Arena";
    manager->offlineScene = "Offline";
    manager->playerPrefab = world.resources().Load("Players/Puck");
    // Loaded and ticked here so that a peer is already in its offline scene when a test starts the
    // manager.
    world.scenes().LoadScene("Offline");
    world.Tick(1.0f / 60);
  }

  Rigidbody2D* Find(const std::string& object) {
    engine::GameObject* found = world.Find(object);
    return found ? found->GetComponent<Rigidbody2D>() : nullptr;
  }
  Rigidbody2D* crate() { return Find("Crate"); }
  // Net ids are shared by all peers while the objects are not, so an id read on one peer finds the
  // matching copy on another. The result is null while that copy has not spawned.
  Rigidbody2D* puck(uint32_t netId) {
    for (NetworkRigidbody2D* body : world.FindObjectsOfType<NetworkRigidbody2D>()) {
      if (body->netId() == netId) return body->GetComponent<Rigidbody2D>();
    }
    return nullptr;
  }
  // Null until this peer's own player has spawned, which is what Session waits for after starting
  // a client.
  Rigidbody2D* localPuck() {
    for (NetworkRigidbody2D* body : world.FindObjectsOfType<NetworkRigidbody2D>()) {
      if (body->isLocalPlayer()) return body->GetComponent<Rigidbody2D>();
    }
    return nullptr;
  }
  engine::NetworkServer& server() { return world.Get<engine::NetworkServer>(); }

  engine::World world;
  engine::NetworkManager* manager = nullptr;
  engine::TcpTransport* tcp = nullptr;
};

bool Finite(const Rigidbody2D& body) {
  return std::isfinite(body.position().x) && std::isfinite(body.position().y) &&
         std::isfinite(body.rotation()) && std::isfinite(body.velocity().x);
}

// A host and remote clients in one process, ticked in turn.
class Session {
 public:
  // Starts the host, then the clients one after another, each waiting for its own puck and an
  // active crate before the next one connects. References to bodies taken after the constructor
  // therefore point at objects that have already spawned.
  Session(Wire wire, int clients) : wire_(wire) {
    host_ = std::make_unique<BodyPeer>("host", wire, network_);
    EXPECT_TRUE(host_->manager->StartHost());
    for (int i = 0; i < clients; ++i) {
      auto& peer = clients_.emplace_back(
          std::make_unique<BodyPeer>("client" + std::to_string(i), wire, network_));
      // The host has to be started first, since its bound port is not known before that. The new
      // peer is already in clients_, so RunUntil ticks it while it connects.
      if (host_->tcp) peer->tcp->port = host_->tcp->boundPort();
      EXPECT_TRUE(peer->manager->StartClient());
      EXPECT_TRUE(
          RunUntil([&] { return peer->localPuck() && peer->crate()->isActiveAndEnabled(); }));
    }
    EXPECT_TRUE(RunUntil([&] {
      for (auto& client : clients_) {
        // Each client has to see one puck per client, the host's puck and the crate: with two
        // clients that is 2 + 2 = 4 bodies. An earlier client learns of a later one's puck only
        // after that one has joined, hence this second wait.
        if (client->world.FindObjectsOfType<NetworkRigidbody2D>().size() != clients_.size() + 2) {
          return false;
        }
      }
      return true;
    }));
  }

  BodyPeer& host() { return *host_; }
  BodyPeer& client(int i) { return *clients_[i]; }

  // The host goes first, so whatever a client sends during a frame is read by the host in its next
  // tick at the earliest. Over TCP the short sleep gives the sockets real time to deliver, as
  // simulated frames would otherwise run far ahead of them.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host_->world.Tick(1.0f / 60);
      for (auto& client : clients_) client->world.Tick(1.0f / 60);
      if (wire_ == Wire::kTcp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Ticks before it tests the condition, so at least one frame passes even if the condition
  // already holds. The default limit of 1200 frames is 20 simulated seconds.
  bool RunUntil(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

 private:
  Wire wire_;
  // Declared ahead of the peers so that it is destroyed after them, because their memory
  // transports hold a pointer to it.
  engine::MemoryNetwork network_;
  std::unique_ptr<BodyPeer> host_;
  std::vector<std::unique_ptr<BodyPeer>> clients_;
};

class FallingCrate : public ::testing::TestWithParam<Wire> {};

TEST_P(FallingCrate, ClientFollowsTheServerBodyUntilItRests) {
  Session session(GetParam(), 1);
  Rigidbody2D& onHost = *session.host().crate();
  Rigidbody2D& onClient = *session.client(0).crate();
  ASSERT_TRUE(session.RunUntil([&] { return !onHost.IsAwake(); }));
  // One more second lets the last states arrive, so that the positions compared below are final on
  // both sides.
  session.Tick(60);
  EXPECT_LT(onHost.position().y, 0);  // it fell onto the ground
  EXPECT_NEAR(onClient.position().x, onHost.position().x, 0.01f);
  EXPECT_NEAR(onClient.position().y, onHost.position().y, 0.01f);
  EXPECT_NEAR(onClient.rotation(), onHost.rotation(), 0.5f);
  // The side with authority simulates the body; the follower's is kinematic, so its own gravity
  // and contacts don't compete with the states it receives.
  EXPECT_EQ(onHost.bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_EQ(onClient.bodyType(), RigidbodyType2D::Kinematic);
}

INSTANTIATE_TEST_SUITE_P(Wires, FallingCrate, ::testing::Values(Wire::kMemory, Wire::kTcp),
                         [](const auto& info) {
                           return info.param == Wire::kMemory ? "Memory" : "Tcp";
                         });

TEST(NetworkRigidbody2DTest, FollowerTracksAMovingBodyClosely) {
  Session session(Wire::kMemory, 1);
  Rigidbody2D& onHost = *session.host().crate();
  Rigidbody2D& onClient = *session.client(0).crate();
  float worst = 0;
  for (int i = 0; i < 40; ++i) {  // the first fall, before it hits the ground
    session.Tick();
    // Frames 0 to 10 are left out of the measurement, and the distance is taken on frames 11 to
    // 39. The bound of 0.15 for one frame of delay corresponds to 0.15 * 60 = 9 units a second.
    if (i > 10) worst = std::max(worst, Distance(onHost.position(), onClient.position()));
  }
  EXPECT_LT(onHost.position().y, 3.0f);
  EXPECT_LT(worst, 0.15f);  // a frame of delay at falling speed, no more
}

TEST(NetworkRigidbody2DTest, OwnersMovesReachTheServerAndTheOtherClient) {
  Session session(Wire::kMemory, 2);
  Rigidbody2D& own = *session.client(0).localPuck();
  uint32_t netId = own.GetComponent<NetworkRigidbody2D>()->netId();
  Rigidbody2D& onHost = *session.host().puck(netId);
  Rigidbody2D& onOther = *session.client(1).puck(netId);
  // Sixty frames are one second, so the puck should move 2 units in x, 1 in y, and turn by 90
  // degrees. It is then stopped for another second, so that the copies are compared with an owner
  // that stands still.
  own.SetVelocity({2, 1});
  own.SetAngularVelocity(90);
  session.Tick(60);
  own.SetVelocity({});
  own.SetAngularVelocity(0);
  session.Tick(60);
  EXPECT_NEAR(own.position().x, 2.0f, 0.1f);
  for (Rigidbody2D* copy : {&onHost, &onOther}) {
    EXPECT_NEAR(copy->position().x, own.position().x, 0.01f);
    EXPECT_NEAR(copy->position().y, own.position().y, 0.01f);
    EXPECT_NEAR(copy->rotation(), own.rotation(), 0.5f);
    // The host's copy is kinematic as well: for a body its client has authority over, the server
    // is just another follower.
    EXPECT_EQ(copy->bodyType(), RigidbodyType2D::Kinematic);
  }
  EXPECT_EQ(own.bodyType(), RigidbodyType2D::Dynamic);

  // A far jump is not smoothed: the copies snap to it.
  own.SetPosition({10, 0});
  session.Tick(3);
  EXPECT_NEAR(onOther.position().x, 10.0f, 0.01f);
}

TEST(NetworkRigidbody2DTest, StatesFromPeersWithoutAuthorityAreRefused) {
  Session session(Wire::kMemory, 2);
  // Both attempts below aim at this puck, first from client 1, which doesn't own it, and then from
  // client 0, which does.
  uint32_t netId = session.client(0).localPuck()->GetComponent<NetworkRigidbody2D>()->netId();
  Rigidbody2D& onHost = *session.host().puck(netId);
  Vec2 before = onHost.position();

  // Somebody else's object.
  NetworkRigidbody2D::cmdSync(*session.client(1).puck(netId)->GetComponent<NetworkRigidbody2D>(),
                              Vec2{5, 5}, 0.0f, Vec2{}, 0.0f);
  session.Tick(10);
  EXPECT_TRUE(session.host().world.log().Contains(LogLevel::kWarning, "Command CmdSync refused"));

  // Its own object, while the server holds authority over it.
  session.host().puck(netId)->GetComponent<NetworkRigidbody2D>()->clientAuthority = false;
  NetworkRigidbody2D::cmdSync(*session.client(0).localPuck()->GetComponent<NetworkRigidbody2D>(),
                              Vec2{5, 5}, 0.0f, Vec2{}, 0.0f);
  session.Tick(10);
  EXPECT_TRUE(session.host().world.log().Contains(LogLevel::kWarning,
                                                  "CmdSync refused: 'Puck(Clone)' is simulated"));
  // Both commands asked for {5, 5}, so a body still within 0.01 of where it began shows that
  // neither was applied.
  EXPECT_NEAR(Distance(onHost.position(), before), 0, 0.01f);
}

// The fields stand in the order of cmdSync's arguments, which is also the order in which the
// forged state message further down writes them.
struct BodyState {
  Vec2 position;
  float rotation = 0;
  Vec2 velocity;
  float angularVelocity = 0;
};

// States no body can have: not finite, or finite and beyond the world or any body's speed.
const BodyState kAbsurdStates[] = {
    {{NAN, 0}, 0, {}, 0},   {{0, 0}, 0, {}, INFINITY},  {{3e38f, -3e38f}, 0, {}, 0},
    {{20000, 0}, 0, {}, 0}, {{0, 0}, 0, {1e30f, 0}, 0}, {{0, 0}, 0, {0, 2000}, 0},
    {{0, 0}, 0, {}, 1e30f}, {{0, 0}, -INFINITY, {}, 0},
};

TEST(NetworkRigidbody2DTest, AbsurdStatesFromTheOwnerAreRefusedAtTheWire) {
  Session session(Wire::kMemory, 1);
  BodyPeer& client = session.client(0);
  NetworkRigidbody2D& own = *client.localPuck()->GetComponent<NetworkRigidbody2D>();
  Rigidbody2D& onHost = *session.host().puck(own.netId());
  const engine::NetworkConnection* connection = nullptr;
  for (auto& [id, candidate] : session.host().server().connections()) {
    // The host's own player has a local connection in the same map. With a single client, the one
    // that is not local belongs to that client.
    if (!candidate->isLocal()) connection = candidate.get();
  }
  for (const BodyState& c : kAbsurdStates) {
    // Each absurd state must raise the tally by exactly one. All eight rounds use the same
    // connection, so the later ones also show that earlier refusals did not stop its commands from
    // being read and counted.
    int before = connection->malformed().refused();
    NetworkRigidbody2D::cmdSync(own, c.position, c.rotation, c.velocity, c.angularVelocity);
    session.Tick(5);
    EXPECT_EQ(connection->malformed().refused(), before + 1) << c.position.x;
    EXPECT_TRUE(Finite(onHost));
    // A state let through with a finite but huge position, such as x = 20000, would pass the check
    // for finite values and is caught by this one.
    EXPECT_LT(onHost.position().Length(), 100);
  }
  EXPECT_TRUE(
      session.host().world.log().Contains(LogLevel::kError, "NetworkRigidbody2D.CmdSync with"));
}

TEST(NetworkRigidbody2DTest, AbsurdStatesFromTheServerAreDroppedByTheFollower) {
  Session session(Wire::kMemory, 1);
  BodyPeer& client = session.client(0);
  // At rest, so that no real state follows the forged ones.
  ASSERT_TRUE(session.RunUntil([&] { return !session.host().crate()->IsAwake(); }));
  // The tally is on the client this time, since that is the side that reads the forged messages.
  const engine::MalformedTally& malformed = client.world.Get<engine::NetworkClient>().malformed();
  for (const BodyState& c : kAbsurdStates) {
    int refused = malformed.refused();
    // A forged state delta for the crate.
    engine::NetworkWriter state;
    state.WriteByte(static_cast<uint8_t>(engine::MessageType::kState));
    state.WritePackedUInt32(session.host().crate()->GetComponent<NetworkRigidbody2D>()->netId());
    state.WritePackedUInt64(1);    // the first behaviour
    state.WritePackedUInt64(0xF);  // every variable
    state.WriteVector2(c.position);
    state.WriteFloat(c.rotation);
    state.WriteVector2(c.velocity);
    state.WriteFloat(c.angularVelocity);
    for (auto& [id, connection] : session.host().server().connections()) {
      // Sent by the real server over its real connection, so the client can tell the message from
      // a genuine state only by its values.
      if (!connection->isLocal()) session.host().server().SendTo(*connection, state);
    }
    session.Tick(5);
    EXPECT_EQ(malformed.refused(), refused + 1) << c.position.x;
    EXPECT_TRUE(Finite(*client.crate()));
    EXPECT_LT(client.crate()->position().Length(), 100);
  }
}

TEST(NetworkRigidbody2DTest, TheServerHandsABodyToAClientAndTakesItBackWithoutAJump) {
  Session session(Wire::kMemory, 2);
  for (BodyPeer* peer : {&session.host(), &session.client(0), &session.client(1)}) {
    // Each peer has its own copy of this flag, so it is set on all three before authority changes
    // hands.
    peer->crate()->GetComponent<NetworkRigidbody2D>()->clientAuthority = true;
  }
  Rigidbody2D& onHost = *session.host().crate();
  Rigidbody2D& onOwner = *session.client(0).crate();
  Rigidbody2D& onOther = *session.client(1).crate();
  ASSERT_TRUE(session.RunUntil([&] { return !onHost.IsAwake(); }));
  auto& identity = *onHost.GetComponent<engine::NetworkIdentity>();
  // SetAuthority takes a connection, and the host finds the one for client 0 through the puck that
  // this client owns.
  uint32_t ownPuck = session.client(0).localPuck()->GetComponent<NetworkRigidbody2D>()->netId();
  engine::NetworkConnection* owner =
      session.host().puck(ownPuck)->GetComponent<engine::NetworkIdentity>()->connectionToClient();
  ASSERT_NE(owner, nullptr);

  session.host().server().SetAuthority(identity, owner);
  // The owner learns of the change through the network, so its body may be driven only once it
  // reports authority.
  ASSERT_TRUE(session.RunUntil([&] { return onOwner.GetComponent<NetworkRigidbody2D>()->hasAuthority(); }));
  EXPECT_EQ(onOwner.bodyType(), RigidbodyType2D::Dynamic);
  // Set on the owner's body alone. The host's crate keeps its normal gravity, which is what makes
  // it fall once the server takes it back.
  onOwner.SetGravityScale(0);  // it floats where the owner sends it
  // Rising at 2 units a second for one second takes the crate from about -0.25 to about 1.75, well
  // over the 1.0 checked below. The 30 frames after the stop let the copies catch up.
  onOwner.SetVelocity({0, 2});
  session.Tick(60);
  onOwner.SetVelocity({0, 0});
  session.Tick(30);
  EXPECT_GT(onOwner.position().y, 1.0f);
  for (Rigidbody2D* copy : {&onHost, &onOther}) {
    EXPECT_NEAR(Distance(copy->position(), onOwner.position()), 0, 0.02f);
    EXPECT_EQ(copy->bodyType(), RigidbodyType2D::Kinematic);
  }

  // Back to the server: the host's body carries on from where it was and falls.
  Vec2 handedBack = onHost.position();
  session.host().server().SetAuthority(identity, nullptr);
  // The steps are measured frame by frame, because a jump there and back could leave the end
  // position looking right. Snapping to the old resting place would be a step of nearly 2 units,
  // against the 0.05 allowed.
  float largestStep = 0;
  Vec2 last = onHost.position();
  for (int i = 0; i < 10; ++i) {
    session.Tick();
    largestStep = std::max(largestStep, Distance(onHost.position(), last));
    last = onHost.position();
  }
  EXPECT_EQ(onHost.bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_LT(Distance(onHost.position(), handedBack), 0.2f);
  EXPECT_LT(largestStep, 0.05f);
  ASSERT_TRUE(session.RunUntil([&] { return !onHost.IsAwake(); }));
  session.Tick(30);
  EXPECT_LT(onHost.position().y, 0);
  // The roles are now reversed: the former owner has to follow the host's body down to the ground.
  EXPECT_NEAR(Distance(onOwner.position(), onHost.position()), 0, 0.02f);
  EXPECT_FALSE(onOwner.GetComponent<NetworkRigidbody2D>()->hasAuthority());
}

// A raw client that counts the state messages a server sends it.
struct StateCounter : engine::TransportClientEvents {
  void OnClientConnected() override {}
  // One frame can carry several messages, so they are counted one by one. The first byte of each
  // is its type, and other types are ignored.
  void OnClientFrame(std::span<const uint8_t> frame) override {
    engine::ForEachMessage(frame, [&](std::span<const uint8_t> message) {
      if (message[0] == static_cast<uint8_t>(engine::MessageType::kState)) ++states;
    });
  }
  void OnClientDisconnected() override {}
  int states = 0;
};

// Runs a server without a host player and connects to it with a transport that has no
// NetworkManager behind it, so the opening messages are written by hand. Nothing on the client
// side smooths or filters what arrives.
struct CountingFixture {
  explicit CountingFixture(float syncInterval) : server("server", Wire::kMemory, network) {
    EXPECT_TRUE(server.manager->StartServer());
    server.world.Tick(1.0f / 60);
    // The crate belongs to the online scene, so the interval is set after a tick that follows the
    // start.
    server.crate()->GetComponent<NetworkRigidbody2D>()->syncInterval = syncInterval;
    engine::World::Scope scope(raw);
    raw.Build(
        [&] { transport = &raw.CreateObject("Raw").AddComponent<engine::MemoryTransport>(); });
    transport->network = &network;
    transport->ClientConnect("memory");
    engine::NetworkWriter hello, ready;
    hello.WriteByte(static_cast<uint8_t>(engine::MessageType::kHello));
    hello.WritePackedUInt32(engine::kProtocolVersion);
    ready.WriteByte(static_cast<uint8_t>(engine::MessageType::kReady));
    // With no size limit both messages go into one batch, so front() is the complete frame, with
    // the hello ahead of the ready.
    engine::FrameBatcher batch(SIZE_MAX);
    batch.Add(hello.data());
    batch.Add(ready.data());
    // One tick passes between connecting and sending, in which the server runs and the transport
    // is polled.
    Tick(1);
    transport->ClientSend(batch.Take().front());
  }
  // The states that arrive during the frames.
  int Tick(int frames) {
    // The counter is a running total, so the difference gives the states of this call alone. The
    // server ticks before the poll in each frame.
    int before = counter.states;
    for (int i = 0; i < frames; ++i) {
      server.world.Tick(1.0f / 60);
      engine::World::Scope scope(raw);
      transport->ClientPoll(counter);
    }
    return counter.states - before;
  }

  // Must come before the server, whose constructor receives it, and must outlive both transports
  // that point to it.
  engine::MemoryNetwork network;
  BodyPeer server;
  engine::World raw{testing_support::Quiet()};
  engine::MemoryTransport* transport = nullptr;
  StateCounter counter;
};

TEST(NetworkRigidbody2DTest, SendsAtTheSyncIntervalAndNothingWhileResting) {
  struct Case {
    float syncInterval;
    // At an interval of 0.1 s, half a second gives 0.5 / 0.1 = 5 states, and with none it gives
    // 0.5 / 0.02 = 25. Both ranges allow one more or one less, for where the first send falls.
    int fewest, most;  // states in the first 30 frames (half a second) of the fall
  };
  // With no interval, every frame whose physics step moved the body sends: 25 steps of 0.02 s.
  for (Case c : {Case{0.1f, 4, 6}, Case{0.0f, 24, 26}}) {
    SCOPED_TRACE(c.syncInterval);
    CountingFixture f(c.syncInterval);
    int falling = f.Tick(30);
    EXPECT_GE(falling, c.fewest);
    EXPECT_LE(falling, c.most);
    Rigidbody2D& crate = *f.server.crate();
    // Bounded at 600 frames, or 10 seconds, so a crate that never sleeps fails the assertion below
    // and doesn't hang the test.
    for (int i = 0; i < 600 && crate.IsAwake(); ++i) f.Tick(1);
    ASSERT_FALSE(crate.IsAwake());
    f.Tick(2);  // the state of its last move
    EXPECT_EQ(f.Tick(120), 0);
    // Put somewhere else while it sleeps: the new place is sent.
    crate.transform().SetPosition(crate.transform().position() + engine::Vec3{3, 0, 0});
    EXPECT_GE(f.Tick(10), 1);
  }
}

}  // namespace
