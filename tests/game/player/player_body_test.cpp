/*
 * Checks that a player's body breaks, dies and respawns alike in each peer's world. The owner's
 * physics alone breaks joints; the other peers hear of each loss and repeat it on their copies,
 * and health follows from the limbs left. Most tests run with a host and two clients, once in
 * memory and once over TCP: they act in Ann's world, run the session and then compare her player
 * everywhere. The last test covers a team level, where a body appears only after a respawn
 * request.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/player/figure_shape.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPart;
using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;

// Null means either that the part is missing or that its hinge has broken, so tests that need the
// difference look at the part as well.
engine::HingeJoint2D* Hinge(Player& player, const std::string& part) {
  engine::GameObject* object = BodyPart(player, part);
  return object ? object->GetComponent<engine::HingeJoint2D>() : nullptr;
}

// Weakens one limb of the owner's figure, the way hazards and weapons hurt it.
void Weaken(Peer& owner, const std::string& part) {
  engine::HingeJoint2D* hinge = Hinge(*owner.local(), part);
  ASSERT_NE(hinge, nullptr) << part;
  // Nothing breaks yet: the hinge gives way in the next physics step of the owner's world.
  hinge->breakForce = 0;
}

// A host and two clients, over the in-memory transport and over loopback TCP.
struct ThreePeers : ::testing::TestWithParam<bool> {
  // Members are initialized in this order, which makes Ann the second to join; the respawn test's
  // expected spot depends on it.
  Session session{GetParam()};
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");
  Peer& bob = session.Join("Bob");
  void SetUp() override { ASSERT_TRUE(session.RunUntilEveryoneHasABody()); }
  std::vector<Player*> CopiesOfAnn() { return {host.CopyOf(ann), bob.CopyOf(ann)}; }
};

TEST_P(ThreePeers, OnlyTheOwnersHingesCanBreak) {
  // The owner's limits must be finite to break under load. Copies get infinite ones, so their own
  // simulation can't tear off a limb the owner still has.
  for (auto* hinge : ann.local()->rag->GetComponentsInChildren<engine::HingeJoint2D>()) {
    EXPECT_TRUE(std::isfinite(hinge->breakForce)) << hinge->gameObject().name;
  }
  for (Player* copy : CopiesOfAnn()) {
    auto hinges = copy->rag->GetComponentsInChildren<engine::HingeJoint2D>();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_EQ(hinges.size(), 10u);
    for (auto* hinge : hinges) EXPECT_EQ(hinge->breakForce, INFINITY) << hinge->gameObject().name;
  }
}

TEST_P(ThreePeers, ALostUpperArmTakesItsForearmOnTheOwnerAndJointByJointOnCopies) {
  Weaken(ann, "LeftUpperArm");
  // Only Ann's world advances here. The forearm's limit drops to 0 in this step, but its hinge is
  // there until her next one.
  ann.world->Tick(0.02f);  // the upper arm breaks, its forearm is weakened
  EXPECT_EQ(Hinge(*ann.local(), "LeftUpperArm"), nullptr);
  ASSERT_NE(Hinge(*ann.local(), "LeftForearm"), nullptr);
  EXPECT_EQ(Hinge(*ann.local(), "LeftForearm")->breakForce, 0);
  EXPECT_EQ(BodyPart(*ann.local(), "LeftUpperArm")->layer, vendle::Layers::kBrokenJoint);

  host.world->Tick(0.02f);  // the server's copy hears of the upper arm only
  Player& hostCopy = *host.CopyOf(ann);
  EXPECT_EQ(Hinge(hostCopy, "LeftUpperArm"), nullptr);  // broke in this step
  ASSERT_NE(Hinge(hostCopy, "LeftForearm"), nullptr);
  // The copy does not pass the weakness on by itself; its forearm waits for the owner to report
  // that loss too.
  EXPECT_EQ(Hinge(hostCopy, "LeftForearm")->breakForce, INFINITY);

  session.Run(0.5f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    EXPECT_EQ(Hinge(copy, "LeftUpperArm"), nullptr);
    EXPECT_EQ(Hinge(copy, "LeftForearm"), nullptr);
    EXPECT_NE(Hinge(copy, "RightUpperArm"), nullptr);
    // Two of eleven limbs are gone, the upper arm and the forearm it took along.
    EXPECT_FLOAT_EQ(copy.Health(), 9.0f / 11.0f);
  }
  Player& bobsCopy = *bob.CopyOf(ann);
  EXPECT_FLOAT_EQ(BodyPart(bobsCopy, "LeftForearm")->GetComponent<engine::Collider2D>()->density(),
                  0.01f);
  // A severed part keeps its object and collider but loses the component that made it a limb.
  EXPECT_EQ(BodyPart(bobsCopy, "LeftForearm")->GetComponent<vendle::StickmanLimb>(), nullptr);
}

TEST_P(ThreePeers, ThreeLostLimbsOfElevenLeaveEightElevenths) {
  // Unlike an upper arm, none of these takes another limb with it, so three weakened hinges cost
  // exactly three limbs.
  for (const char* part : {"LeftForearm", "RightForearm", "LeftShin"}) Weaken(ann, part);
  session.Run(0.5f);
  for (Peer* peer : {&ann, &host, &bob}) {
    EXPECT_FLOAT_EQ(peer->CopyOf(ann)->Health(), 8.0f / 11.0f);
    // The host's figure is checked in the same worlds, to show that the damage stays with Ann's.
    EXPECT_FLOAT_EQ(peer->CopyOf(host)->Health(), 1);
  }
}

TEST_P(ThreePeers, LosingTheHeadMakesACorpseEverywhere) {
  Weaken(ann, "Head");
  session.Run(0.5f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    // Not 10/11: losing the head ends the whole figure, whatever limbs it still has.
    EXPECT_EQ(copy.Health(), 0) << peer->world->log().prefix;
    EXPECT_TRUE(copy.rag->GetComponentsInChildren<vendle::StickmanLimb>().empty());
    EXPECT_EQ(BodyPart(copy, "Head")->layer, vendle::Layers::kBrokenJoint);
    // The severed head has the broken-joint layer, while the parts that stay together move to the
    // corpse layer.
    for (const char* part : {"Torso", "Pelvis", "LeftShin", "RightUpperArm"}) {
      EXPECT_EQ(BodyPart(copy, part)->layer, vendle::Layers::kDeadStickman) << part;
    }
  }
}

TEST_P(ThreePeers, ARespawnBuildsTheNewBodyAtTheChosenPointOnEveryPeerAndALateJoinerAtOnce) {
  // Remains valid after the respawn because the old body is kept as a corpse under the same
  // player.
  vendle::Ragdoll* old = ann.local()->rag.get();
  {
    // The block ends the scope before the session runs and ticks the other peers' worlds.
    engine::World::Scope scope(*ann.world);
    Player::cmdAskForRespawn(*ann.local());
  }
  session.Run(0.2f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    EXPECT_EQ(copy.ragdollCount, 1);
    // Beside "Spawn Main" at (0, 0.5): Ann joined second.
    engine::Vec3 spot = copy.lastSpawnpoint.value();
    EXPECT_EQ(spot.y, 0.5f);
    EXPECT_NEAR(std::fabs(spot.x), 1.1f, 1e-4f);
    EXPECT_EQ(copy.transform().GetComponentsInChildren<vendle::Ragdoll>().size(), 2u);
    EXPECT_LT(std::fabs(BodyPosition(copy).x - spot.x), 0.3f);
    EXPECT_FLOAT_EQ(copy.Health(), 1);
  }
  EXPECT_TRUE(old->GetComponentsInChildren<vendle::StickmanLimb>().empty());  // a corpse

  Peer& late = session.Join("Late");
  session.Run(0.3f);
  Player* lateCopy = late.CopyOf(ann);
  ASSERT_NE(lateCopy, nullptr);
  // The late copy has caught up with the respawn count, so it won't take the earlier respawn for a
  // new one.
  EXPECT_EQ(lateCopy->lastRagdollCount, 1);
  // The new body, and the old one as the corpse the others keep.
  EXPECT_EQ(lateCopy->transform().GetComponentsInChildren<vendle::Ragdoll>().size(), 2u);
  EXPECT_NE(lateCopy->Body(0), nullptr);
  EXPECT_LT(engine::Distance(BodyPosition(*lateCopy), BodyPosition(*ann.local())), 0.5f);
}

TEST_P(ThreePeers, TwoQuickRespawnsSeenTogetherBuildOneNewBody) {
  {
    engine::World::Scope scope(*ann.world);
    // No step runs between the two requests, so the peers find the count already at 2 when they
    // next look.
    Player::cmdAskForRespawn(*ann.local());
    Player::cmdAskForRespawn(*ann.local());
  }
  session.Run(0.2f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    EXPECT_EQ(copy.ragdollCount, 2);
    EXPECT_EQ(copy.lastRagdollCount, 2);
    // The first body and one new one; building a body per request would give three.
    EXPECT_EQ(copy.transform().GetComponentsInChildren<vendle::Ragdoll>().size(), 2u);
    EXPECT_FLOAT_EQ(copy.Health(), 1);
  }
}

TEST_P(ThreePeers, RepeatedRespawnsKeepOnlyTheNewestCorpsesOnEveryPeer) {
  constexpr int kRespawns = 40;
  for (int i = 0; i < kRespawns; ++i) {
    {
      engine::World::Scope scope(*ann.world);
      Player::cmdAskForRespawn(*ann.local());
    }
    // Without a run in between, the requests would merge into one body, as in the test above, and
    // no corpses would pile up.
    session.Run(1.0f / 30);  // every peer builds each body
  }
  session.Run(0.3f);
  for (Peer* peer : {&ann, &host, &bob}) {
    Player& copy = *peer->CopyOf(ann);
    EXPECT_EQ(copy.ragdollCount, kRespawns);
    // 40 respawns on top of the first body would make 41 ragdolls; what stays is the living one
    // and the allowed number of corpses.
    EXPECT_EQ(copy.transform().GetComponentsInChildren<vendle::Ragdoll>().size(),
              Player::kKeptCorpses + 1);
    // The sprite list lets go of removed bodies (one may still be on its way out).
    EXPECT_LE(copy.spriteRenderers.size(),
              (Player::kKeptCorpses + 2) * content::figure::kPartCount);
    EXPECT_FLOAT_EQ(copy.Health(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, ThreePeers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tcp" : "Memory"; });

TEST(TeamLevel, NoBodyUntilTheFirstRespawnAndTheTeamComesFromTheLobby) {
  Session session(false, {content::kSandboxArena, true, false});
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  {
    engine::World::Scope scope(*ann.world);
    // Chosen before the session runs, so it is already there when Ann's player is set up.
    Player::SelectedTeam(*ann.world) = 2;
  }
  session.Run(0.5f);
  Player* annOnHost = host.CopyOf(ann);
  ASSERT_NE(annOnHost, nullptr);
  EXPECT_EQ(annOnHost->team, 2);
  EXPECT_FALSE(annOnHost->HasBody());
  EXPECT_FALSE(ann.local()->HasBody());
  // Having no body counts as zero health, and the name above the figure stays empty too.
  EXPECT_EQ(ann.local()->Health(), 0);
  EXPECT_EQ(ann.local()->nicknameMesh->text, "");

  {
    engine::World::Scope scope(*ann.world);
    Player::cmdAskForRespawn(*ann.local());
  }
  session.Run(0.2f);
  // The same player object as before gains the body, so the pointer taken before the respawn is
  // still good.
  EXPECT_TRUE(annOnHost->HasBody());
  EXPECT_TRUE(ann.local()->HasBody());
  // No spawn point of team 2 in the arena: the origin.
  EXPECT_EQ(ann.local()->lastSpawnpoint.value(), engine::Vec3{});
  // The team number is the index into the colours, and the sprites and the name must both take
  // that colour.
  engine::Color red = ann.local()->teamColors[2];
  for (auto& sprite : ann.local()->spriteRenderers) EXPECT_EQ(sprite->color, red);
  EXPECT_EQ(ann.local()->nicknameMesh->color, red);
  EXPECT_EQ(ann.local()->nicknameMesh->text, "Ann");
}

}  // namespace
