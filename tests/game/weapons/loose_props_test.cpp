#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

#include "content/levels/level_catalogue.h"
#include "engine/input/input.h"
#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/net/network_reader.h"
#include "game/interaction/loose_prop.h"
#include "game/mechanisms/shared_clock.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosion.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using engine::Vec2;
using vendle::LooseProp;
using vendle::Player;

// Every loose prop a peer has, by name, where that peer has it.
std::map<std::string, Vec2> Props(Peer& peer) {
  engine::World::Scope scope(*peer.world);
  std::map<std::string, Vec2> props;
  for (LooseProp* prop : peer.world->FindObjectsOfType<LooseProp>()) {
    props[prop->gameObject().name] = prop->transform().position().xy();
  }
  return props;
}

engine::Rigidbody2D& BodyOf(engine::GameObject& object) {
  return *object.GetComponent<engine::Rigidbody2D>();
}

// Whether a hand of this copy of the player holds the object.
bool Holds(Player& player, engine::GameObject& object) {
  if (!player.rag) return false;
  for (vendle::Hand* hand : {player.rag->leftHand.get(), player.rag->rightHand.get()}) {
    auto* joint = hand ? hand->relativeJoint2d.get() : nullptr;
    if (joint && joint->enabled() && joint->connectedBody() == &BodyOf(object)) return true;
  }
  return false;
}

// A host and two clients in a level; the clients' figures stand apart from the host's.
class LooseProps : public ::testing::Test {
 protected:
  explicit LooseProps(const char* level = content::kWeaponsRange)
      : session(false, {level, false, false}),
        host(session.StartHost()),
        ann(session.Join("Ann")),
        bob(session.Join("Bob")) {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    // Each stands beside the spawn point in the row; they go to places measured from the host.
    Relocate(ann, {12 - FromHost(ann), 0});
    Relocate(bob, {-14 - FromHost(bob), 0});
    session.Run(1.5f);
  }

  float FromHost(Peer& who) {
    return testing_support::BodyPosition(*who.local()).x -
           testing_support::BodyPosition(*host.local()).x;
  }

  /// Moves `who`'s figure by `by` over the heads of everything in the way: a figure's copies
  /// travel the whole way in a step, and would knock over whatever lies on a straight path.
  void Relocate(Peer& who, Vec2 by) {
    constexpr float kLift = 8;
    for (Vec2 leg : {Vec2{0, kLift}, Vec2{by.x, 0}, Vec2{0, by.y - kLift}}) {
      MoveFigure(session, who, leg);
      session.Run(0.1f);
    }
  }

  /// Aims `who`'s arms along `aim`, puts a copy of the template in its right hand and waits
  /// until the server has handed it to `who`.
  engine::GameObject& PutInHand(Peer& who, const char* prefab, Vec2 aim) {
    who.input().SetStick(1, aim);
    session.Run(0.6f);
    engine::GameObject& object = SpawnOnHost(host, prefab, RightHand(*who.local()));
    EXPECT_TRUE(RunUntil(session, [&] { return HeldBy(object) == who.local()->netId(); }));
    return object;
  }

  uint32_t HeldBy(engine::GameObject& onHost) {
    return onHost.GetComponent<LooseProp>()->holderId;
  }

  /// Runs until the object rests on the host, then a little longer for the copies.
  void UntilAtRest(engine::GameObject& onHost) {
    EXPECT_TRUE(RunUntil(
        session, [&] { return BodyOf(onHost).IsSleeping(); }, 8));
    session.Run(0.5f);
  }

  void ExpectSamePlaceEverywhere(engine::GameObject& onHost, float within) {
    Vec2 there = BodyOf(onHost).position();
    for (Peer* peer : {&ann, &bob}) {
      SCOPED_TRACE(peer->world->settings().logPrefix);
      engine::GameObject* copy = CopyOn(*peer, onHost);
      ASSERT_NE(copy, nullptr);
      EXPECT_LT(engine::Distance(BodyOf(*copy).position(), there), within);
    }
  }

  Session session;
  Peer& host;
  Peer& ann;
  Peer& bob;
  Peer* peers[3] = {&host, &ann, &bob};
};

TEST_F(LooseProps, AHeldPistolIsTheHoldersAndRestsWhereItWasThrownOnEveryPeer) {
  engine::GameObject& pistol = PutInHand(ann, content::kPistolPrefab, {1, 0});
  {
    engine::World::Scope scope(*ann.world);
    EXPECT_TRUE(CopyOn<engine::NetworkIdentity>(ann, pistol)->isOwned());
  }
  // Carried: Ann walks, the pistol goes with her hand on every peer.
  Vec2 picked = BodyOf(pistol).position();
  ann.input().SetKey(engine::Key::kRight, true);
  session.Run(1.0f);
  ann.input().SetKey(engine::Key::kRight, false);
  EXPECT_GT(BodyOf(pistol).position().x, picked.x + 0.5f) << "the host's copy stayed behind";
  for (Peer* peer : peers) EXPECT_TRUE(Holds(*peer->CopyOf(ann), *CopyOn(*peer, pistol)));

  // Thrown: swung up, let go while it flies.
  ann.input().SetStick(1, {1, 1});
  session.Run(0.15f);
  ann.input().SetStick(1, {0, 0});
  EXPECT_TRUE(RunUntil(session, [&] { return HeldBy(pistol) == 0; }));
  UntilAtRest(pistol);
  ExpectSamePlaceEverywhere(pistol, 0.05f);
  {
    engine::World::Scope scope(*ann.world);
    EXPECT_FALSE(CopyOn<engine::NetworkIdentity>(ann, pistol)->isOwned());
  }
}

TEST_F(LooseProps, AHolderWhoLeavesGivesThePropBackToTheServerAndItFalls) {
  engine::GameObject& pistol = PutInHand(ann, content::kPistolPrefab, {1, 0});
  Vec2 held = BodyOf(pistol).position();
  ann.manager->StopClient();
  EXPECT_TRUE(RunUntil(session, [&] { return HeldBy(pistol) == 0; }));
  UntilAtRest(pistol);
  EXPECT_LT(BodyOf(pistol).position().y, held.y - 0.5f) << "it hangs where the hand was";
  EXPECT_FALSE(pistol.GetComponent<engine::NetworkIdentity>()->connectionToClient());
  Vec2 there = BodyOf(pistol).position();
  EXPECT_LT(engine::Distance(BodyOf(*CopyOn(bob, pistol)).position(), there), 0.05f);
}

TEST_F(LooseProps, OfTwoPlayersGrabbingOneGunOneHoldsItAndTheOthersHandHoldsNothing) {
  // Bob stands right of Ann, both reach for the same spot between them.
  Relocate(bob, BodyPosition(*ann.local()) - BodyPosition(*bob.local()) + Vec2{2.1f, 0});
  ann.input().SetStick(1, {1, -0.2f});
  bob.input().SetStick(1, {-1, -0.2f});
  session.Run(0.8f);
  Vec2 between = (RightHand(*ann.local()) + RightHand(*bob.local())) * 0.5f;
  engine::GameObject& pistol = SpawnOnHost(host, content::kPistolPrefab, between);
  ASSERT_TRUE(RunUntil(session, [&] { return HeldBy(pistol) != 0; }));
  session.Run(0.5f);
  Peer& winner = HeldBy(pistol) == ann.local()->netId() ? ann : bob;
  Peer& loser = &winner == &ann ? bob : ann;
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    Player& lost = *peer->CopyOf(loser);
    EXPECT_FALSE(Holds(lost, *CopyOn(*peer, pistol)));
    EXPECT_FALSE(lost.handId && &lost.handId->gameObject() == CopyOn(*peer, pistol));
  }
  for (Peer* peer : peers) {
    EXPECT_EQ(CopyOn<LooseProp>(*peer, pistol)->holderId, winner.local()->netId());
  }
}

TEST_F(LooseProps, ThrownDynamiteLitByAClientExplodesAtOnePlaceOnEveryPeer) {
  engine::GameObject& stick = PutInHand(ann, content::kDynamitePrefab, {1, 0});
  stick.GetComponent<vendle::Dynamite>()->timeToExplode = 1.2f;
  ann.input().SetKey(engine::Key::kE, true);
  session.Run(1.0f / 60);
  ann.input().SetKey(engine::Key::kE, false);
  ASSERT_TRUE(RunUntil(session, [&] { return stick.GetComponent<vendle::Dynamite>()->ignited.value(); }));
  ann.input().SetStick(1, {1, 1});
  session.Run(0.15f);
  ann.input().SetStick(1, {0, 0});

  // Every peer's explosion, where it went off.
  std::map<Peer*, Vec2> blasts;
  ASSERT_TRUE(RunUntil(
      session,
      [&] {
        for (Peer* peer : peers) {
          engine::World::Scope scope(*peer->world);
          if (auto* blast = peer->world->FindObjectOfType<vendle::Explosion>()) {
            blasts.emplace(peer, blast->transform().position().xy());
          }
        }
        return blasts.size() == 3;
      },
      3));
  for (Peer* peer : {&ann, &bob}) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    EXPECT_LT(engine::Distance(blasts[peer], blasts[&host]), 0.05f);
  }
  // Whatever it tore off a figure is off on every peer.
  session.Run(1);
  for (Peer* whose : peers) {
    for (Peer* peer : peers) {
      EXPECT_EQ(LostLimbs(*peer->CopyOf(*whose)), LostLimbs(*whose->local()));
    }
  }
}

TEST_F(LooseProps, ALateJoinerSeesEveryPropWhereTheOthersHaveThem) {
  engine::GameObject& pistol = PutInHand(ann, content::kPistolPrefab, {1, 0});
  ann.input().SetStick(1, {1, 1});
  session.Run(0.15f);
  ann.input().SetStick(1, {0, 0});
  UntilAtRest(pistol);
  Peer& late = session.Join("Late");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(1);
  std::map<std::string, Vec2> there = Props(host);
  std::map<std::string, Vec2> seen = Props(late);
  ASSERT_EQ(seen.size(), there.size());
  for (auto& [name, at] : there) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(seen.count(name));
    EXPECT_LT(engine::Distance(seen[name], at), 0.05f);
  }
}

class PushedCrate : public LooseProps {
 protected:
  PushedCrate() : LooseProps(content::kWorkshop) {}
};

TEST_F(PushedCrate, ACratePushedByAClientIsItsWhilePushedAndRestsAtOnePlaceOnEveryPeer) {
  engine::GameObject& crate = *host.world->Find("Crate");
  Vec2 from = BodyOf(crate).position();
  Relocate(ann, Vec2{from.x - 1.8f, BodyPosition(*ann.local()).y} - BodyPosition(*ann.local()));
  session.Run(0.5f);
  ann.input().SetKey(engine::Key::kRight, true);
  ASSERT_TRUE(RunUntil(
      session, [&] { return BodyOf(crate).position().x > from.x + 0.6f; }, 6));
  EXPECT_EQ(HeldBy(crate), ann.local()->netId()) << "the pusher simulates what it pushes";
  ann.input().SetKey(engine::Key::kRight, false);
  Relocate(ann, Vec2{-6, 0});
  EXPECT_TRUE(RunUntil(session, [&] { return HeldBy(crate) == 0; }));
  UntilAtRest(crate);
  ExpectSamePlaceEverywhere(crate, 0.05f);
}

// Counts the bytes of the state messages a raw client receives, but for those of the level's
// clock, which refreshes its reading every second however still the level lies.
struct StateBytes final : engine::TransportClientEvents {
  uint32_t clockId = 0;
  size_t bytes = 0;
  void OnClientConnected() override {}
  void OnClientFrame(std::span<const uint8_t> frame) override {
    engine::ForEachMessage(frame, [&](std::span<const uint8_t> message) {
      if (message[0] != static_cast<uint8_t>(engine::MessageType::kState)) return;
      engine::NetworkReader reader(message);
      reader.ReadByte();
      if (reader.ReadPackedUInt32() != clockId) bytes += message.size();
    });
  }
  void OnClientDisconnected() override {}
};

TEST(LoosePropsAtRest, AnIdleLevelSendsNoStateAtAll) {
  Session session(false, {content::kWeaponsRange, false, false});
  Peer& server = session.StartHost();
  engine::World raw{Quiet()};
  engine::MemoryTransport* transport = nullptr;
  {
    engine::World::Scope scope(raw);
    raw.Build([&] {
      transport = &raw.CreateObject("Raw").AddComponent<engine::MemoryTransport>();
    });
    transport->network = server.world->FindObjectOfType<engine::MemoryTransport>()->network;
    transport->ClientConnect("memory");
  }
  StateBytes counter;
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      session.Run(1.0f / 60);
      engine::World::Scope scope(raw);
      transport->ClientPoll(counter);
    }
  };
  run(0.1f);
  {
    engine::World::Scope scope(*server.world);
    counter.clockId = server.world->FindObjectOfType<vendle::SharedClock>()->netId();
  }
  engine::NetworkWriter hello, ready;
  hello.WriteByte(static_cast<uint8_t>(engine::MessageType::kHello));
  hello.WritePackedUInt32(engine::kProtocolVersion);
  ready.WriteByte(static_cast<uint8_t>(engine::MessageType::kReady));
  engine::FrameBatcher batch(SIZE_MAX);
  batch.Add(hello.data());
  batch.Add(ready.data());
  {
    engine::World::Scope scope(raw);
    transport->ClientSend(batch.Take().front());
  }
  run(1);
  ASSERT_GT(counter.bytes, 0u) << "the falling props sent nothing";
  run(6);  // the rocket has blown up at the far wall, the rest lies still
  counter.bytes = 0;
  run(2);
  EXPECT_EQ(counter.bytes, 0u);
}

}  // namespace
