/*
 * Builds network messages by hand, each with content past a limit, sends them over live
 * connections between a host and two clients, and checks that the receiver refuses them without
 * harm to the session. Two helpers write well-formed headers, and tables pair a message with a
 * predicate over the state it would have altered. Each case notes the receiver's refusal count,
 * sends, runs the session briefly and expects exactly one more refusal, with both clients still
 * connected. A last test sends more refusals than the budget allows and expects the sender to be
 * dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/prefabs/mechanisms.h"
#include "content/prefabs/weapons.h"
#include "engine/net/messages.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/net/network_server.h"
#include "engine/net/remote_call.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/logic.h"
#include "game/mechanisms/shared_clock.h"
#include "game/player/joint_break_sync.h"
#include "game/session/session_notices.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/gun.h"
#include "game/weapons/server_gun.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using engine::NetworkWriter;
using engine::Vec2;
using engine::Vec3;
using vendle::Player;

// The whole of a call message to `target`, as any peer could put it on the wire.
NetworkWriter CallMessage(engine::MessageType type, engine::NetworkBehaviour& target,
                          const char* className, const char* methodName,
                          const std::function<void(NetworkWriter&)>& arguments) {
  engine::NetworkIdentity& identity = *target.netIdentity();
  // On the wire a behaviour is known by its place in the identity's list. The search has no end
  // check, so target must belong to this identity.
  uint32_t index = 0;
  while (identity.behaviours()[index] != &target) ++index;
  NetworkWriter message;
  // The receiver needs the fields in this order: type, object, behaviour, call, arguments. The
  // header is valid in itself, so a refusal is owed to what the arguments callback writes.
  message.WriteByte(static_cast<uint8_t>(type));
  message.WritePackedUInt32(identity.netId());
  message.WritePackedUInt32(index);
  message.WriteUInt16(engine::RemoteCallId(className, methodName));
  arguments(message);
  return message;
}

// A change of one variable of `target`, whose class declares all of its variables itself, as
// the host could put it on the wire.
NetworkWriter StateMessage(engine::NetworkBehaviour& target, uint64_t changeBit,
                           const std::function<void(NetworkWriter&)>& value) {
  engine::NetworkIdentity& identity = *target.netIdentity();
  uint32_t index = 0;
  while (identity.behaviours()[index] != &target) ++index;
  NetworkWriter message;
  message.WriteByte(static_cast<uint8_t>(engine::MessageType::kState));
  message.WritePackedUInt32(identity.netId());
  // A state message carries a mask of behaviours where a call carries a plain index: index 2 is
  // written as 1 << 2, which is 4.
  message.WritePackedUInt64(uint64_t{1} << index);
  // A second mask selects variables within the behaviour. One bit must be set here, because one
  // value follows.
  message.WritePackedUInt64(changeBit);
  value(message);
  return message;
}

// Writes the arguments in the order position, pose, aim and walk, for both CmdSync and RpcSync.
// The defaults keep aim and walk at zero, so a case can spoil one field and leave the rest
// ordinary.
void WriteSync(NetworkWriter& w, Vec3 position, std::vector<float> angles, Vec3 aim = {},
               float walk = 0) {
  w.WriteVector3(position);
  // The array writer takes an optional; it holds a value here for any list of angles.
  std::optional<std::vector<float>> pose(std::move(angles));
  w.WriteFloatArray(pose);
  engine::NetSerializer<vendle::PlayerInput>::Write(w, {aim, walk});
}

// One zero angle per limb, the length a receiver takes. Cases alter a copy of it or pass another
// length on purpose.
std::vector<float> Pose() {
  return std::vector<float>(vendle::kLimbCount, 0.0f);
}

// A host and two clients, Ann and Bob, with one of every networked thing that takes a call.
struct WireContract : ::testing::Test {
  WireContract() : host(session.StartHost()), ann(session.Join("Ann")), bob(session.Join("Bob")) {
    // An EXPECT, because googletest's ASSERT macros return from the function and can't be used in
    // a constructor.
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    pistol = &SpawnOnHost(host, content::kPistolPrefab, {6, 0});
    sniper = &SpawnOnHost(host, content::kSniperPrefab, {8, 0});
    dynamite = &SpawnOnHost(host, content::kDynamitePrefab, {10, 0});
    button = &SpawnOnHost(host, content::kButtonPrefab, {-6, 0});
    gate = &SpawnOnHost(host, content::kTwoLeverGatePrefab, {-10, 0});
    // The wheel's starting point is repeated in wheelInPlace further down; the two must change
    // together.
    wheel = &SpawnOnHost(host, content::kFreeWheelPrefab, {0, 6});
    // Gives the spawned objects time to reach the clients, where later checks look up Ann's
    // copies.
    session.Run(0.5f);
  }

  engine::NetworkServer& server() { return host.world->Get<engine::NetworkServer>(); }
  engine::NetworkClient& client(Peer& peer) { return peer.world->Get<engine::NetworkClient>(); }
  // The host's end of a peer's connection, reached through the host's copy of that peer's player.
  // It holds the refusals of what the peer sent, while client(peer) holds the refusals of what the
  // peer received. The peer must still have a player on the host.
  engine::NetworkConnection& connectionOf(Peer& peer) {
    return *host.CopyOf(peer)->netIdentity()->connectionToClient();
  }
  template <class T>
  T& OnHost(engine::GameObject& object) {
    // Dereferenced unchecked, so the object must carry a T.
    return *object.GetComponentInChildren<T>();
  }

  // Every figure on every peer is where figures can be.
  bool EveryFigureInTheLevel() {
    // Covers nine pairs, three observers by three figures, since a bad position may show on one
    // peer only.
    for (Peer* on : {&host, &ann, &bob}) {
      for (Peer* whose : {&host, &ann, &bob}) {
        Player* copy = on->CopyOf(*whose);
        if (!copy || !copy->HasBody()) return false;
        Vec2 at = BodyPosition(*copy);
        // The finite checks are needed beside the length: a NaN compares false with 100 and would
        // pass the length test alone.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || at.Length() > 100) return false;
      }
    }
    return true;
  }

  // Has to stay ahead of the peer references, which the constructor initialises from it.
  Session session;
  Peer& host;
  Peer& ann;
  Peer& bob;
  engine::GameObject* pistol = nullptr;
  engine::GameObject* sniper = nullptr;
  engine::GameObject* dynamite = nullptr;
  engine::GameObject* button = nullptr;
  engine::GameObject* gate = nullptr;
  engine::GameObject* wheel = nullptr;
};

// One message beyond a call's limits. A command goes from Ann to the host; a client call
// from the host to Ann alone.
struct WireCase {
  const char* what;
  // The class and method names together yield the numeric call id that goes into the message.
  const char* className;
  const char* methodName;
  // A function rather than a reference, so the object is looked up when the case runs.
  std::function<engine::NetworkBehaviour&(WireContract&)> target;  // on the sender
  std::function<void(NetworkWriter&)> arguments;
  // What the message would have changed, had it been taken.
  std::function<bool(WireContract&)> untouched = [](WireContract&) { return true; };
};

// Eight bytes beyond the declared arguments. A receiver that stopped at its last argument would
// not notice them, so it has to check that the message is used up.
void TrailingBytes(NetworkWriter& w) {
  w.WriteUInt64(0x0123456789abcdef);
}

// Two tables run on one session: commands from Ann to the host, then client calls from the host to
// Ann. The refusal is counted by whichever side receives.
TEST_F(WireContract, EveryCallRefusesAbsurdButFiniteValuesAndOnlyTheSenderIsCounted) {
  auto annsPlayer = [](WireContract& f) -> engine::NetworkBehaviour& { return *f.ann.local(); };
  // Looks at the host and at Bob's peer, because a name taken by the host would be passed on to
  // the other clients.
  auto nicknames = [](WireContract& f) {
    return f.host.CopyOf(f.ann)->nickname->value_or("") == "Ann" &&
           f.bob.CopyOf(f.ann)->nickname->value_or("") == "Ann";
  };
  auto noTeam = [](WireContract& f) { return f.bob.CopyOf(f.ann)->team == 0; };
  // Within a tick's byte budget: a longer command disconnects its sender before it is read.
  const std::string longName(16000, 'x');
  // Some rows capture longName by reference, so it must outlive this table.
  const std::vector<WireCase> commands = {
      {"a position past every float coordinate", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         // 3e38 is just below the largest float, about 3.4e38. It is finite, so a test for
         // infinity or NaN would let it through; only a range limit refuses it.
         WriteSync(w, {3e38f, -3e38f, 0}, Pose());
       }},
      {"a position past the world bound", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         // 20000 is nowhere near the limits of a float, so it takes a bound on the world's size to
         // refuse it.
         WriteSync(w, {20000, 0, 0}, Pose());
       }},
      {"a pose of twelve angles", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         // The angles themselves are ordinary zeros; the refusal has to come from their number.
         WriteSync(w, {0, 1, 0}, std::vector<float>(12, 0.0f));
       }},
      {"a pose angle of 1e30 degrees", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         std::vector<float> pose = Pose();
         // One bad angle among good ones: a check of the first alone would miss it.
         pose[4] = 1e30f;
         WriteSync(w, {0, 1, 0}, pose);
       }},
      {"an aim of 1e30", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         WriteSync(w, {0, 1, 0}, Pose(), {1e30f, 0, 0});
       }},
      {"a walk of 1e30", "Player", "CmdSync", annsPlayer,
       [](NetworkWriter& w) {
         WriteSync(w, {0, 1, 0}, Pose(), {}, 1e30f);
       }},
      {"a 30-character name", "Player", "CmdSetName", annsPlayer,
       [](NetworkWriter& w) { w.WriteString(std::string(30, 'n')); }, nicknames},
      {"a 16 KB name", "Player", "CmdSetName", annsPlayer,
       [&](NetworkWriter& w) { w.WriteString(longName); }, nicknames},
      {"an empty name", "Player", "CmdSetName", annsPlayer,
       [](NetworkWriter& w) { w.WriteString(""); }, nicknames},
      {"a name of control characters", "Player", "CmdSetName", annsPlayer,
       [](NetworkWriter& w) { w.WriteString("\n\t\x1b"); }, nicknames},
      {"team 99", "Player", "CmdSetTeam", annsPlayer,
       [](NetworkWriter& w) { w.WritePackedInt32(99); }, noTeam},
      {"team -1", "Player", "CmdSetTeam", annsPlayer,
       [](NetworkWriter& w) { w.WritePackedInt32(-1); }, noTeam},
      {"a limb the figure has not", "Player", "CmdBreakJoint", annsPlayer,
       [](NetworkWriter& w) { w.WriteString("Tail"); }},
      {"a 16 KB limb name", "Player", "CmdBreakJoint", annsPlayer,
       [&](NetworkWriter& w) { w.WriteString(longName); }},
      {"bytes past no arguments", "Player", "CmdAskForRespawn", annsPlayer, TrailingBytes,
       [](WireContract& f) { return f.host.CopyOf(f.ann)->ragdollCount == 0; }},
      {"bytes past the object", "Player", "CmdUse", annsPlayer,
       [](NetworkWriter& w) {
         // A complete argument goes first, so the refusal is due to the bytes after it.
         w.WritePackedUInt32(0);
         TrailingBytes(w);
       }},
  };
  for (const WireCase& c : commands) {
    SCOPED_TRACE(std::string(c.methodName) + " with " + c.what);
    // The count carries over from case to case, so each case is measured against its own starting
    // value.
    int before = connectionOf(ann).malformed().refused();
    client(ann).Send(CallMessage(engine::MessageType::kCommand, c.target(*this), c.className,
                                 c.methodName, c.arguments));
    session.Run(0.2f);
    // Stops the test here, since the checks that follow reach into the host's connections.
    ASSERT_TRUE(server().active());
    EXPECT_EQ(connectionOf(ann).malformed().refused(), before + 1);
    EXPECT_TRUE(client(ann).isConnected());
    EXPECT_TRUE(client(bob).isConnected());
    EXPECT_EQ(connectionOf(bob).malformed().refused(), 0);
    EXPECT_EQ(client(bob).malformed().refused(), 0) << "nothing of it reached Bob";
    EXPECT_TRUE(EveryFigureInTheLevel());
    EXPECT_TRUE(c.untouched(*this));
  }

  // Client calls start from the host's objects, so the target is the host's copy of Bob, and the
  // effect is looked for on Ann's copy.
  auto bobsPlayer = [](WireContract& f) -> engine::NetworkBehaviour& {
    return *f.host.CopyOf(f.bob);
  };
  auto bobWhole = [](WireContract& f) { return f.ann.CopyOf(f.bob)->Health() == 1; };
  // A missing copy counts as changed, so a dynamite that vanished from Ann's peer fails the case
  // just as a detonated one does.
  auto unexploded = [](WireContract& f) {
    auto* copy = CopyOn<vendle::Dynamite>(f.ann, *f.dynamite);
    return copy && !copy->detonated;
  };
  auto noticeBoard = [](WireContract& f) -> engine::NetworkBehaviour& {
    return *f.host.world->FindObjectOfType<vendle::SessionNotices>();
  };
  // Searches for parts of the names that the two news cases carry. Four letters n are enough, so a
  // long name cut short before display would still be found.
  auto noNotice = [](WireContract& f) {
    for (const std::string& line : vendle::ShownNotices(*f.ann.world)) {
      if (line.find("Eve") != std::string::npos || line.find("nnnn") != std::string::npos)
        return false;
    }
    return true;
  };
  const std::vector<WireCase> clientCalls = {
      {"a position past every float coordinate", "Player", "RpcSync", bobsPlayer,
       [](NetworkWriter& w) {
         WriteSync(w, {3e38f, 3e38f, 0}, Pose());
       }},
      {"a pose of 5000 angles", "Player", "RpcSync", bobsPlayer,
       [](NetworkWriter& w) {
         WriteSync(w, {0, 1, 0}, std::vector<float>(5000, 0.0f));
       }},
      {"a limb the figure has not", "Player", "RpcBreakJoint", bobsPlayer,
       [](NetworkWriter& w) { w.WriteString("Tail"); }, bobWhole},
      {"a 16 KB limb name", "Player", "RpcBreakJoint", bobsPlayer,
       [&](NetworkWriter& w) { w.WriteString(longName); }, bobWhole},
      {"a muzzle past every float coordinate", "Gun", "RpcFire",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::Gun>(*f.pistol);
       },
       [](NetworkWriter& w) {
         w.WriteVector2({3e38f, 0});
         w.WriteVector2({1, 0});
       }},
      {"a direction of 1e30", "Gun", "RpcFire",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::Gun>(*f.pistol);
       },
       [](NetworkWriter& w) {
         // The muzzle is ordinary and the direction is not, the reverse of the case above, so each
         // argument's limit is tried alone.
         w.WriteVector2({6, 1});
         w.WriteVector2({1e30f, 0});
       }},
      {"bytes past no arguments", "ServerGun", "RpcFire",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::ServerGun>(*f.sniper);
       },
       TrailingBytes},
      {"a blast past every float coordinate", "Dynamite", "RpcExplode",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::Dynamite>(*f.dynamite);
       },
       [](NetworkWriter& w) { w.WriteVector3({3e38f, 0, 0}); }, unexploded},
      {"bytes past no arguments", "LevelButton", "RpcInvokeOnPressed",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::LevelButton>(*f.button);
       },
       TrailingBytes},
      {"bytes past no arguments", "LevelButton", "RpcInvokeOnUnpressed",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::LevelButton>(*f.button);
       },
       TrailingBytes},
      {"bytes past no arguments", "Logic", "RpcInvokeOnTrue",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::Logic>(*f.gate);
       },
       TrailingBytes},
      {"bytes past no arguments", "Logic", "RpcInvokeOnFalse",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         return f.OnHost<vendle::Logic>(*f.gate);
       },
       TrailingBytes},
      {"bytes past no arguments", "JointBreakSync", "RpcBreakJoint",
       [](WireContract& f) -> engine::NetworkBehaviour& {
         // Any such object will do, but the session's level must contain at least one for front()
         // to be valid.
         return *f.host.world->FindObjectsOfType<vendle::JointBreakSync>().front();
       },
       TrailingBytes},
      {"news of a kind there is not", "SessionNotices", "RpcNews", noticeBoard,
       [](NetworkWriter& w) {
         // The name is ordinary, so the unknown kind has to cause the refusal. The next case turns
         // this round: kind 0 is paired with a name that is too long.
         w.WritePackedInt32(7);
         w.WriteString("Eve");
       },
       noNotice},
      {"a 30-character name", "SessionNotices", "RpcNews", noticeBoard,
       [](NetworkWriter& w) {
         w.WritePackedInt32(0);
         w.WriteString(std::string(30, 'n'));
       },
       noNotice},
  };
  for (const WireCase& c : clientCalls) {
    SCOPED_TRACE(std::string(c.className) + "." + c.methodName + " with " + c.what);
    // Ann receives this time, so the count is read from her client and not from the host's
    // connection to her.
    int before = client(ann).malformed().refused();
    // Addressed to Ann's connection alone, which is why Bob's client and the host's own client
    // must count nothing.
    server().SendTo(connectionOf(ann),
                    CallMessage(engine::MessageType::kClientCall, c.target(*this), c.className,
                                c.methodName, c.arguments));
    session.Run(0.2f);
    EXPECT_EQ(client(ann).malformed().refused(), before + 1);
    EXPECT_TRUE(client(ann).isConnected());
    EXPECT_TRUE(client(bob).isConnected());
    EXPECT_EQ(client(bob).malformed().refused(), 0);
    EXPECT_EQ(client(host).malformed().refused(), 0);
    EXPECT_TRUE(EveryFigureInTheLevel());
    EXPECT_TRUE(c.untouched(*this));
  }
}

// A state or spawn from the host with one value beyond its limit.
struct StateCase {
  const char* what;
  // Returns the whole message, unlike a call case that supplies only arguments, because a spawn
  // has a different header from a state change.
  std::function<NetworkWriter(WireContract&)> message;
  // What the message would have changed on Ann's peer, had it been taken.
  std::function<bool(WireContract&)> untouched;
};

// The host's real variables are never altered. Only the message to Ann holds the bad value, so her
// copy must go on matching what the host holds.
TEST_F(WireContract, EveryVariableAClientTakesRefusesAbsurdButFiniteValuesFromTheHost) {
  auto bobOnHost = [](WireContract& f) -> Player& { return *f.host.CopyOf(f.bob); };
  auto bobOnAnn = [](WireContract& f) -> Player& { return *f.ann.CopyOf(f.bob); };
  auto wheelSync = [](WireContract& f) -> engine::NetworkRigidbody2D& {
    return *f.wheel->GetComponentInChildren<engine::NetworkRigidbody2D>();
  };
  auto wheelInPlace = [](WireContract& f) {
    engine::GameObject* copy = CopyOn(f.ann, *f.wheel);
    if (!copy) return false;
    for (auto* body : copy->GetComponentsInChildren<engine::Rigidbody2D>()) {
      Vec2 at = body->position();
      // The wheel began at {0, 6}. Ten units leave room for ordinary motion, while a position of
      // 3e38, or the distance covered at a speed of 1e30, falls far outside.
      if (!std::isfinite(at.x) || !std::isfinite(at.y) || Distance(at, Vec2{0, 6}) > 10) {
        return false;
      }
    }
    return true;
  };
  auto clockOn = [](Peer& peer) -> vendle::SharedClock& {
    return *peer.world->FindObjectsOfType<vendle::SharedClock>().front();
  };
  const std::string longName(16000, 'x');
  const std::vector<StateCase> cases = {
      {"a spawn point past every float coordinate",
       [&](WireContract& f) {
         Player& bob = bobOnHost(f);
         // The bit is asked of the variable itself, so these cases don't depend on the order in
         // which Player declares its variables.
         return StateMessage(bob, bob.lastSpawnpoint.changeBit(),
                             [](NetworkWriter& w) { w.WriteVector3({3e38f, -3e38f, 0}); });
       },
       [&](WireContract& f) { return bobOnAnn(f).lastSpawnpoint->Length() < 100; }},
      {"team 99",
       [&](WireContract& f) {
         Player& bob = bobOnHost(f);
         return StateMessage(bob, bob.team.changeBit(),
                             [](NetworkWriter& w) { w.WritePackedInt32(99); });
       },
       [&](WireContract& f) { return bobOnAnn(f).team == 0; }},
      {"a 16 KB nickname",
       [&](WireContract& f) {
         Player& bob = bobOnHost(f);
         return StateMessage(bob, bob.nickname.changeBit(),
                             [&](NetworkWriter& w) { w.WriteString(longName); });
       },
       [&](WireContract& f) { return bobOnAnn(f).nickname->value_or("") == "Bob"; }},
      {"an empty nickname",
       [&](WireContract& f) {
         Player& bob = bobOnHost(f);
         return StateMessage(bob, bob.nickname.changeBit(),
                             [](NetworkWriter& w) { w.WriteString(""); });
       },
       [&](WireContract& f) { return bobOnAnn(f).nickname->value_or("") == "Bob"; }},
      {"a body count of -5",
       [&](WireContract& f) {
         Player& bob = bobOnHost(f);
         return StateMessage(bob, bob.ragdollCount.changeBit(),
                             [](NetworkWriter& w) { w.WritePackedInt32(-5); });
       },
       [&](WireContract& f) { return bobOnAnn(f).ragdollCount >= 0; }},
      {"a body position past every float coordinate",
       [&](WireContract& f) {
         // The bits for the rigid body are written out by hand: bit 0 goes with the position and
         // bit 2, below, with the velocity. They must follow the order of the variables in
         // NetworkRigidbody2D.
         return StateMessage(wheelSync(f), 1 << 0,
                             [](NetworkWriter& w) { w.WriteVector2({3e38f, 3e38f}); });
       },
       wheelInPlace},
      {"a body velocity of 1e30",
       [&](WireContract& f) {
         return StateMessage(wheelSync(f), 1 << 2,
                             [](NetworkWriter& w) { w.WriteVector2({1e30f, 0}); });
       },
       wheelInPlace},
      {"a clock reading past a century",
       [&](WireContract& f) {
         // Half of UINT64_MAX is the largest signed 64-bit value, so a conversion to a signed type
         // would not turn it negative. The size itself has to be refused.
         return StateMessage(clockOn(f.host), 1 << 0,
                             [](NetworkWriter& w) { w.WritePackedUInt64(UINT64_MAX / 2); });
       },
       [&](WireContract& f) { return clockOn(f.ann).now() < 3600; }},
      {"a spawn past every float coordinate",
       [](WireContract&) {
         NetworkWriter message;
         message.WriteByte(static_cast<uint8_t>(engine::MessageType::kSpawn));
         // The id must be one that no object in the session uses, as the check below takes finding
         // it on Ann's peer to mean that the spawn was accepted.
         message.WritePackedUInt32(99999);
         message.WriteByte(0);
         message.WritePackedUInt64(0);
         // A prefab that exists, so the refusal can't be put down to an unknown name.
         message.WriteString(std::string(content::kPistolPrefab));
         message.WriteVector3({3e38f, 0, 0});
         message.WriteFloat(0);
         return message;
       },
       [](WireContract& f) {
         return f.ann.world->Get<engine::NetworkClient>().FindIdentity(99999) == nullptr;
       }},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    int before = client(ann).malformed().refused();
    // Sent past the normal replication straight to Ann, so Bob has nothing to take or refuse.
    server().SendTo(connectionOf(ann), c.message(*this));
    session.Run(0.2f);
    EXPECT_EQ(client(ann).malformed().refused(), before + 1);
    EXPECT_TRUE(client(ann).isConnected());
    EXPECT_TRUE(client(bob).isConnected());
    EXPECT_EQ(client(bob).malformed().refused(), 0);
    EXPECT_TRUE(EveryFigureInTheLevel());
    EXPECT_TRUE(c.untouched(*this));
  }
}

TEST_F(WireContract, RefusalsPastTheMalformedBudgetDisconnectTheSenderAloneAndLogOnce) {
  // Earlier lines are dropped so that the count at the end covers this test alone.
  host.world->log().Clear();
  int budget = server().malformedBudget;
  // The <= sends one message more than the budget: a budget of 20 would give 21. The session
  // doesn't run in between, so they all go out before the host handles any.
  for (int i = 0; i <= budget; ++i) {
    client(ann).Send(CallMessage(engine::MessageType::kCommand, *ann.local(), "Player",
                                 "CmdSetTeam", [](NetworkWriter& w) { w.WritePackedInt32(99); }));
  }
  session.Run(0.5f);
  EXPECT_FALSE(client(ann).isConnected());
  EXPECT_TRUE(client(bob).isConnected());
  // The host and Bob remain of the three players, so losing the connection also removed Ann's
  // player from the count.
  EXPECT_EQ(host.playerCount(), 2);
  int logged = 0;
  for (const engine::LogLine& line : host.world->log().lines()) {
    // The comparison adds 1 for a line that names the call and 0 for any other, so it counts
    // lines, not occurrences.
    logged += line.text.find("Player.CmdSetTeam") != std::string::npos;
  }
  // A single line for the whole burst: repeated refusals of one call must not fill the host's log.
  EXPECT_EQ(logged, 1);
}

}  // namespace
