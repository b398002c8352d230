/*
 * Puts one bot into a small yard shared by a host and a client and checks where it is simulated.
 * The host's copy runs the bot's controller and physics, while the client's copy only follows.
 * Each test builds a yard, asserts that it is ready, and then acts on the bot's body parts, found
 * by name in the world of the chosen peer. Pushes and cuts are followed by a run of the session,
 * so that their effect can reach the other peer before the copies are compared.
 */
#include "game/player/bot_stickman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/parts/scene_parts.h"
#include "content/prefabs/bots.h"
#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/limb_loss.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;
using vendle::BotStickman;

// The session asks for its level by this name, so the scene must be registered under the same one.
constexpr const char* kYard = "Bot Yard";

// Flat ground, the players' spawn well away from one bot standing at the origin.
void BuildYard(engine::World& world) {
  content::BuildCameraHolder(world);
  content::StaticBlock(world, "Ground", {0, -1}, {80, 2}, engine::Color::Bytes(110, 118, 132));
  content::SpawnPoint(world, "Spawn", {12, 0.5f}, 0);
  content::Place(world, content::kBotPrefab, "Bot", {0, 0});
}

// A host and a client in the yard, every player with a body.
struct BotYard {
  // The members are initialised in this order and depend on it: the session makes the peers, each
  // peer's world gets the yard registered, and only then does the session run until the bodies are
  // there.
  Session session{false, {kYard, false, false}};
  Peer& host = Yard(session.StartHost());
  Peer& client = Yard(session.Join("Ann"));
  bool ready = session.RunUntilEveryoneHasABody();

  static Peer& Yard(Peer& peer) {
    peer.world->scenes().Register(kYard, BuildYard);
    return peer;
  }

  static BotStickman* Bot(Peer& peer) {
    auto bots = peer.world->FindObjectsOfType<BotStickman>();
    // No bot and more than one bot both give null, so a doubled spawn fails a test just as a
    // missing one does.
    return bots.size() == 1 ? bots.front() : nullptr;
  }
  // Sets the whole body moving to the right at a walking pace.
  static void Push(BotStickman& bot) {
    // Each part gets the same velocity, so the figure sets off as a whole instead of being tugged
    // by one limb. The new velocity replaces the old one.
    for (auto* part : bot.body()->GetComponentsInChildren<engine::Rigidbody2D>()) {
      part->SetVelocity({1.5f, 0});
    }
  }
  static engine::Rigidbody2D* Part(Peer& peer, const char* name) {
    BotStickman* bot = Bot(peer);
    if (!bot || !bot->body()) return nullptr;
    engine::Transform* part = bot->body()->transform().Find(name);
    return part ? part->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
  }
};

// Zero input each step: it stands where it was put, and the ground mover brakes a push.
TEST(BotStickman, OnTheHostItStandsStillAndComesToRestAfterAPush) {
  BotYard yard;
  ASSERT_TRUE(yard.ready);
  BotStickman* bot = BotYard::Bot(yard.host);
  ASSERT_NE(bot, nullptr);
  EXPECT_TRUE(bot->controller->movementEnabled);
  yard.session.Run(3);  // settled on its feet
  engine::Rigidbody2D* pelvis = BotYard::Part(yard.host, "Pelvis");
  ASSERT_NE(pelvis, nullptr);
  // Samples the pelvis ten times a second, so 4 s give 40 samples, and compares them with where it
  // was when the watch began. Drift is counted to both sides.
  auto watch = [&](float seconds) {
    const engine::Vec2 start = pelvis->position();
    float lowest = start.y, highest = start.y, farthest = 0;
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
      yard.session.Run(0.1f);
      engine::Vec2 at = pelvis->position();
      lowest = std::min(lowest, at.y);
      highest = std::max(highest, at.y);
      farthest = std::max(farthest, std::abs(at.x - start.x));
    }
    EXPECT_GT(lowest, 0.8f) << "the bot stands";
    EXPECT_LT(highest - lowest, 0.01f) << "the pelvis height holds";
    EXPECT_LT(farthest, 0.01f) << "the bot does not walk";
  };
  {
    SCOPED_TRACE("standing");
    watch(4);
  }
  // Without proof that the push moved the bot, the second watch would also pass for one that never
  // left its place.
  const float before = pelvis->position().x;
  BotYard::Push(*bot);
  yard.session.Run(3);
  EXPECT_GT(pelvis->position().x, before + 0.05f) << "the push moved it";
  {
    SCOPED_TRACE("after a push");
    watch(3);
  }
  EXPECT_FLOAT_EQ(bot->Health(), 1);
}

TEST(BotStickman, OnAClientItsLogicDoesNotRunAndItsPoseFollowsTheHost) {
  BotYard yard;
  ASSERT_TRUE(yard.ready);
  BotStickman* copy = BotYard::Bot(yard.client);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->controller->movementEnabled);

  // A shove on the host: the client's copy goes where the host's body goes, part by part.
  yard.session.Run(3);
  const float before = BotYard::Part(yard.client, "Pelvis")->position().x;
  BotYard::Push(*BotYard::Bot(yard.host));
  yard.session.Run(3);
  for (const char* name : vendle::kLimbNames) {
    SCOPED_TRACE(name);
    engine::Rigidbody2D* theirs = BotYard::Part(yard.host, name);
    engine::Rigidbody2D* ours = BotYard::Part(yard.client, name);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(ours, nullptr);
    // Kinematic bodies are not moved by forces or gravity, so the pose has to come from the host.
    EXPECT_EQ(ours->bodyType(), engine::RigidbodyType2D::Kinematic) << "it follows";
    EXPECT_LT(engine::Distance(ours->position(), theirs->position()), 0.05f);
    EXPECT_LT(std::abs(engine::math::DeltaAngle(ours->rotation(), theirs->rotation())), 3.0f);
  }
  // Two copies that both stayed still would match as well, so the client's pelvis must also have
  // moved.
  EXPECT_GT(BotYard::Part(yard.client, "Pelvis")->position().x, before + 0.05f)
      << "the push showed";
}

// A hit counts where the bot is simulated, the server; the break reaches every copy.
TEST(BotStickman, ALimbCutOnTheServerComesOffOnEveryPeerAndACutOnAClientDoesNothing) {
  struct Case {
    const char* where;
    bool onHost;
    bool comesOff;
  };
  const Case cases[] = {{"cut on the host", true, true}, {"cut on a client", false, false}};
  // Each case needs a fresh yard, because a limb cut in the first would still be off in the
  // second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    BotYard yard;
    ASSERT_TRUE(yard.ready);
    Peer& cutter = c.onHost ? yard.host : yard.client;
    engine::Rigidbody2D* forearm = BotYard::Part(cutter, "LeftForearm");
    ASSERT_NE(forearm, nullptr);
    vendle::WeakenLocalLimb(forearm->gameObject());
    yard.session.Run(0.5f);
    for (Peer* peer : {&yard.host, &yard.client}) {
      engine::Rigidbody2D* part = BotYard::Part(*peer, "LeftForearm");
      ASSERT_NE(part, nullptr);
      // A cut forearm stays under the body and is still found by name; the missing hinge joint is
      // what tells that it came off.
      bool off = part->GetComponent<engine::HingeJoint2D>() == nullptr;
      EXPECT_EQ(off, c.comesOff) << (peer == &yard.host ? "host" : "client");
    }
    // Losing this one limb takes health from 1 to 10/11, about 0.909. Health is read on the host
    // in both cases, so a client's cut must leave it at 1.
    EXPECT_FLOAT_EQ(BotYard::Bot(yard.host)->Health(), c.comesOff ? 10.0f / 11 : 1);
  }
}

}  // namespace
