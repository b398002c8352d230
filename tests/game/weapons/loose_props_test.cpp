#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "content/levels/level_catalogue.h"
#include "content/prefabs/blades.h"
#include "engine/input/input.h"
#include "engine/net/frame.h"
#include "engine/net/messages.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/net/network_reader.h"
#include "game/interaction/grip_point.h"
#include "game/interaction/loose_prop.h"
#include "engine/net/remote_call.h"
#include "game/mechanisms/shared_clock.h"
#include "game/player/remains_sync.h"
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

// Where the weapon's grip lies in the world.
Vec2 GripOf(engine::GameObject& weapon) {
  Vec2 grip = weapon.GetComponent<vendle::GripPoint>()->point;
  return weapon.transform().TransformPoint({grip.x, grip.y, 0}).xy();
}

// The turn of the player's right hand, in degrees.
float RightHandTurn(Player& player) {
  return player.rag->rightHand->rigidbody2d->rotation();
}

// Whether both hands of this copy of the player are still on its forearms.
bool HasBothHands(Player& player) {
  if (!player.rag) return false;
  for (vendle::Hand* hand : {player.rag->leftHand.get(), player.rag->rightHand.get()}) {
    if (!hand || !hand->GetComponent<engine::FixedJoint2D>()) return false;
  }
  return true;
}

// A figure's loose remains as a peer has them: (body number, limb) to where the part lies.
using RemainsMap = std::map<std::pair<int, std::string>, Vec2>;
RemainsMap Remains(Peer& peer, Player& copy) {
  engine::World::Scope scope(*peer.world);
  RemainsMap remains;
  for (const vendle::LoosePart& loose : copy.LooseParts()) {
    remains[{loose.body, loose.part->gameObject().name}] = loose.part->position();
  }
  return remains;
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

  /// Breaks off the head of `owner`'s figure where its owner simulates it, and throws the head
  /// up and sideways: the figure dies, body and head lie loose.
  void Behead(Peer& owner, Vec2 throwHead) {
    engine::World::Scope scope(*owner.world);
    engine::Transform* head = owner.local()->rag->transform().Find("Head");
    head->GetComponent<engine::HingeJoint2D>()->breakForce = 0;
    session.Step();
    head->GetComponent<engine::Rigidbody2D>()->SetVelocity(throwHead);
  }

  /// Runs until every loose part of `owner`'s figure sleeps where its owner simulates it, then
  /// a little longer for the copies.
  void UntilRemainsRest(Peer& owner) {
    EXPECT_TRUE(RunUntil(
        session,
        [&] {
          engine::World::Scope scope(*owner.world);
          std::vector<vendle::LoosePart> remains = owner.local()->LooseParts();
          return !remains.empty() &&
                 std::all_of(remains.begin(), remains.end(), [](const vendle::LoosePart& loose) {
                   return loose.part->IsSleeping();
                 });
        },
        10));
    session.Run(0.5f);
  }

  /// Every peer in `on` has `owner`'s remains, and each part where the owner has it.
  void ExpectRemainsAsTheOwnerHasThem(Peer& owner, std::initializer_list<Peer*> on) {
    RemainsMap there = Remains(owner, *owner.local());
    ASSERT_FALSE(there.empty());
    for (Peer* peer : on) {
      SCOPED_TRACE(peer->world->settings().logPrefix);
      RemainsMap seen = Remains(*peer, *peer->CopyOf(owner));
      ASSERT_EQ(seen.size(), there.size());
      for (auto& [part, at] : there) {
        SCOPED_TRACE(part.second + " of body " + std::to_string(part.first));
        ASSERT_TRUE(seen.count(part));
        EXPECT_LT(engine::Distance(seen[part], at), 0.05f);
      }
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
  // Held a while longer, walking back: the hand that holds it stays on every peer's copy.
  ann.input().SetKey(engine::Key::kLeft, true);
  session.Run(2.0f);
  ann.input().SetKey(engine::Key::kLeft, false);
  session.Run(1.0f);
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    EXPECT_TRUE(HasBothHands(*peer->CopyOf(ann)));
  }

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

// A hand that catches a weapon anywhere pulls it in until it holds the weapon's grip, where
// the holder's peer simulates both.
TEST_F(LooseProps, ACaughtWeaponSitsInTheHandAtItsGrip) {
  struct Case {
    const char* prefab;
    Vec2 caught;  // the weapon's own point that lies on the hand when it is caught
  };
  const Case cases[] = {
      {content::kPistolPrefab, {0.25f, 0}},      {content::kRiflePrefab, {0.5f, 0.03f}},
      {content::kRocketLauncherPrefab, {0.4f, 0}}, {content::kSwordPrefab, {0.7f, 0}},
      {content::kDynamitePrefab, {0, 0.2f}},
  };
  ann.input().SetStick(1, {1, 0});
  session.Run(0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    engine::GameObject& weapon = SpawnOnHost(host, c.prefab, RightHand(*ann.local()) - c.caught);
    ASSERT_TRUE(RunUntil(session, [&] { return HeldBy(weapon) == ann.local()->netId(); }));
    session.Run(1.0f);
    {
      engine::World::Scope scope(*ann.world);
      engine::GameObject& held = *CopyOn(ann, weapon);
      ASSERT_TRUE(Holds(*ann.local(), held));
      EXPECT_LT(engine::Distance(GripOf(held), RightHand(*ann.local())), 0.05f);
    }
    ann.input().SetStick(1, {0, 0});
    ASSERT_TRUE(RunUntil(session, [&] { return HeldBy(weapon) == 0; }));
    {
      engine::World::Scope scope(*host.world);
      host.world->Get<engine::NetworkServer>().Destroy(weapon);
    }
    ann.input().SetStick(1, {1, 0});
    session.Run(0.6f);
  }
}

// A held gun keeps its turn in the hand, however heavy it is beside the hand: it does not
// tumble in the grip, and fires the way it pointed when caught.
TEST_F(LooseProps, AHeldGunKeepsItsTurnInTheHand) {
  for (const char* prefab :
       {content::kPistolPrefab, content::kRiflePrefab, content::kRocketLauncherPrefab}) {
    SCOPED_TRACE(prefab);
    ann.input().SetStick(1, {1, 0});
    session.Run(0.6f);
    engine::GameObject& gun = SpawnOnHost(host, prefab, RightHand(*ann.local()));
    ASSERT_TRUE(RunUntil(session, [&] { return HeldBy(gun) == ann.local()->netId(); }));
    session.Run(0.5f);
    float least = INFINITY, most = -INFINITY;
    for (int i = 0; i < 20; ++i) {
      session.Run(0.05f);
      engine::World::Scope scope(*ann.world);
      float turn = engine::math::DeltaAngle(RightHandTurn(*ann.local()),
                                            BodyOf(*CopyOn(ann, gun)).rotation());
      least = std::min(least, turn);
      most = std::max(most, turn);
    }
    EXPECT_LT(most - least, 30) << "it turned in the hand between " << least << " and " << most << " degrees";
    ann.input().SetStick(1, {0, 0});
    ASSERT_TRUE(RunUntil(session, [&] { return HeldBy(gun) == 0; }));
    engine::World::Scope scope(*host.world);
    host.world->Get<engine::NetworkServer>().Destroy(gun);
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

// The host's own figure and a client's alike, each in a range of its own: the fuse burns down
// in the right hand.
class DynamiteInTheHand : public LooseProps, public ::testing::WithParamInterface<bool> {};

TEST_P(DynamiteInTheHand, GoingOffItTakesTheHoldersForearmOff) {
  Peer& holder = GetParam() ? host : ann;
  engine::GameObject& stick = PutInHand(holder, content::kDynamitePrefab, {1, 0});
  holder.input().SetKey(engine::Key::kE, true);
  session.Run(1.0f / 60);
  holder.input().SetKey(engine::Key::kE, false);
  ASSERT_TRUE(
      RunUntil(session, [&] { return stick.GetComponent<vendle::Dynamite>()->detonated; }, 5));
  session.Run(1);
  EXPECT_TRUE(LostLimbs(*holder.local()).contains("RightForearm"))
      << "the holder came through with its arm";
  for (Peer* peer : peers) {
    EXPECT_EQ(LostLimbs(*peer->CopyOf(holder)), LostLimbs(*holder.local()));
  }
}

INSTANTIATE_TEST_SUITE_P(HostAndClient, DynamiteInTheHand, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Host" : "Client"; });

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

TEST_F(LooseProps, ACorpseAndASeveredHeadRestWhereTheirOwnerHasThemOnEveryPeer) {
  struct Case {
    Peer* owner;
    Vec2 throwHead;
  };
  for (const Case& c : {Case{&ann, {4, 6}}, Case{&host, {-1, 5}}}) {
    SCOPED_TRACE(c.owner->world->settings().logPrefix);
    Behead(*c.owner, c.throwHead);
    UntilRemainsRest(*c.owner);
    ExpectRemainsAsTheOwnerHasThem(*c.owner, {&host, &ann, &bob});
  }
}

TEST_F(LooseProps, ALateJoinerSeesCorpsesAndLimbsWhereTheirOwnerHasThem) {
  Behead(ann, {4, 6});
  UntilRemainsRest(ann);
  {
    engine::World::Scope scope(*ann.world);
    Player::cmdAskForRespawn(*ann.local());  // the dead body stays as a corpse
  }
  ASSERT_TRUE(RunUntil(session, [&] { return ann.local()->Health() == 1; }));
  Behead(host, {-1, 5});  // the host's figure dies too, its own body and head loose
  UntilRemainsRest(host);
  Peer& late = session.Join("Late");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(1);
  ExpectRemainsAsTheOwnerHasThem(ann, {&late});
  ExpectRemainsAsTheOwnerHasThem(host, {&late});
}

TEST_F(LooseProps, AForgedRemainsStateIsRefused) {
  Behead(ann, {4, 6});
  UntilRemainsRest(ann);
  RemainsMap before = Remains(host, *host.CopyOf(ann));
  struct Forgery {
    Peer* sender;
    int body;
    const char* limb;
    Vec2 at;
  };
  // Bob is not the owner; Ann names a body she never had, a limb no figure has, a place
  // beyond the world.
  for (const Forgery& f : {Forgery{&bob, 0, "Head", {30, 9}}, Forgery{&ann, 7, "Head", {30, 9}},
                           Forgery{&ann, 0, "Tail", {30, 9}}, Forgery{&ann, 0, "Head", {3e5f, 9}}}) {
    engine::World::Scope scope(*f.sender->world);
    auto* remains = f.sender->CopyOf(ann)->GetComponent<vendle::RemainsSync>();
    vendle::RemainsSync::cmdPart(*remains, f.body, f.limb, f.at, 0.0f, Vec2{}, 0.0f);
  }
  session.Run(0.5f);
  for (auto& [part, at] : Remains(host, *host.CopyOf(ann))) {
    EXPECT_LT(engine::Distance(at, before[part]), 0.01f) << part.second << " moved on the host";
  }
  ExpectRemainsAsTheOwnerHasThem(ann, {&host, &bob});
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

// Counts the bytes of the messages a raw client receives that `counted` picks.
struct MessageBytes final : engine::TransportClientEvents {
  std::function<bool(engine::NetworkReader&)> counted;
  size_t bytes = 0;
  void OnClientConnected() override {}
  void OnClientFrame(std::span<const uint8_t> frame) override {
    engine::ForEachMessage(frame, [&](std::span<const uint8_t> message) {
      engine::NetworkReader reader(message);
      if (counted(reader)) bytes += message.size();
    });
  }
  void OnClientDisconnected() override {}
};

// A client of the host's that only says hello, reports ready and counts what it receives.
struct RawClient {
  explicit RawClient(Peer& server) {
    engine::World::Scope scope(world);
    world.Build([&] { transport = &world.CreateObject("Raw").AddComponent<engine::MemoryTransport>(); });
    transport->network = server.world->FindObjectOfType<engine::MemoryTransport>()->network;
    transport->ClientConnect("memory");
  }
  void SayHelloAndReady() {
    engine::NetworkWriter hello, ready;
    hello.WriteByte(static_cast<uint8_t>(engine::MessageType::kHello));
    hello.WritePackedUInt32(engine::kProtocolVersion);
    ready.WriteByte(static_cast<uint8_t>(engine::MessageType::kReady));
    engine::FrameBatcher batch(SIZE_MAX);
    batch.Add(hello.data());
    batch.Add(ready.data());
    engine::World::Scope scope(world);
    transport->ClientSend(batch.Take().front());
  }
  /// Runs the session for `seconds`, reading what arrives after every frame.
  void Run(Session& session, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      session.Run(1.0f / 60);
      engine::World::Scope scope(world);
      transport->ClientPoll(counter);
    }
  }

  engine::World world{Quiet()};
  engine::MemoryTransport* transport = nullptr;
  MessageBytes counter;
};

TEST(LoosePropsAtRest, AnIdleLevelSendsNoStateAtAll) {
  Session session(false, {content::kWeaponsRange, false, false});
  Peer& server = session.StartHost();
  RawClient raw(server);
  raw.Run(session, 0.1f);
  uint32_t clockId = 0;
  {
    engine::World::Scope scope(*server.world);
    clockId = server.world->FindObjectOfType<vendle::SharedClock>()->netId();
  }
  // The states but those of the level's clock, which refreshes its reading every second
  // however still the level lies.
  raw.counter.counted = [&](engine::NetworkReader& reader) {
    return reader.ReadByte() == static_cast<uint8_t>(engine::MessageType::kState) &&
           reader.ReadPackedUInt32() != clockId;
  };
  raw.SayHelloAndReady();
  raw.Run(session, 1);
  ASSERT_GT(raw.counter.bytes, 0u) << "the falling props sent nothing";
  raw.Run(session, 6);  // everything has come to rest
  raw.counter.bytes = 0;
  raw.Run(session, 2);
  EXPECT_EQ(raw.counter.bytes, 0u);
}

TEST_F(LooseProps, RemainsAsleepSendNothing) {
  RawClient raw(host);
  raw.SayHelloAndReady();
  const uint16_t part = engine::RemoteCallId("RemainsSync", "RpcPart");
  raw.counter.counted = [&](engine::NetworkReader& reader) {
    if (reader.ReadByte() != static_cast<uint8_t>(engine::MessageType::kClientCall)) return false;
    reader.ReadPackedUInt32();  // the object
    reader.ReadPackedUInt32();  // the behaviour
    return reader.ReadUInt16() == part;
  };
  Behead(ann, {4, 6});
  raw.Run(session, 0.5f);
  ASSERT_GT(raw.counter.bytes, 0u) << "the falling remains sent nothing";
  UntilRemainsRest(ann);
  raw.Run(session, 0.1f);  // takes in what was on its way
  raw.counter.bytes = 0;
  raw.Run(session, 2);
  EXPECT_EQ(raw.counter.bytes, 0u);
}

}  // namespace
