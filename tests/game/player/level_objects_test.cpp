/*
 * Tests level objects whose state the server decides: glue that welds a crate to itself, and a
 * spawn point that turns active when a figure enters it. The networked tests start a host and a
 * client, change something on one side, run the session and compare both worlds. The glue's choice
 * of bodies by layer is tested in a single world without a session.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/character_controller2d.h"
#include "game/player/joint_break_sync.h"
#include "game/player/spawnpoint.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;
using vendle::JointBreakSync;
using vendle::Player;

// Null means either no glue object or no joint on it. Look the joint up again after each run,
// because a break removes it and leaves an earlier pointer dangling.
engine::FixedJoint2D* Weld(Peer& peer) {
  engine::GameObject* glue = peer.world->Find("Glue");
  return glue ? glue->GetComponent<engine::FixedJoint2D>() : nullptr;
}

TEST(GlueJoint, WeldsTheCrateOnEveryPeerAndBreaksEverywhereWhenTheServerSays) {
  Session session;
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(0.2f);
  // The server welds; the client's crate follows the server's, and its glue turns solid.
  ASSERT_NE(Weld(host), nullptr);
  EXPECT_EQ(Weld(host)->connectedBody()->gameObject().name, "Glued Crate");
  EXPECT_EQ(Weld(host)->breakForce, JointBreakSync::breakForce);
  for (Peer* peer : {&host, &ann}) {
    EXPECT_FALSE(peer->world->Find("Glue")->GetComponent<JointBreakSync>()->collider->isTrigger())
        << peer->world->log().prefix;
  }
  // Positions are compared between the two worlds, with 5 cm allowed for the client's copy
  // trailing the server's.
  engine::Vec2 crate = host.world->Find("Glued Crate")->transform().position().xy();
  EXPECT_LT(engine::Distance(ann.world->Find("Glued Crate")->transform().position().xy(), crate),
            0.05f);

  // Only the host's joint is changed, so whatever happens in Ann's world has to come from the
  // server. With a limit of 0 the crate's load is enough to break it.
  Weld(host)->breakForce = 0;  // as if something tore the crate off on the server
  session.Run(0.2f);
  for (Peer* peer : {&host, &ann}) {
    EXPECT_EQ(Weld(*peer), nullptr) << peer->world->log().prefix;
    EXPECT_NE(peer->world->Find("Debris(Clone)"), nullptr) << peer->world->log().prefix;
  }
}

TEST(GlueJoint, WaitsForABodyOnItsOwnLayer) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  engine::GameObject* glue = nullptr;
  world.Build([&] {
    glue = &world.CreateObject("Glue");
    glue->AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
    glue->AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
    glue->AddComponent<JointBreakSync>();
  });
  // The glue's box reaches up to y = 1 and a dropped box's lower edge starts at 1.2 - 0.25 = 0.95,
  // so the two overlap from the first step.
  auto drop = [&](int layer, float x) {
    engine::GameObject& box = world.CreateObject("Box");
    box.layer = layer;
    box.transform().SetPosition({x, 1.2f});
    box.AddComponent<engine::Rigidbody2D>();
    box.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
  };
  // The wrong layer goes first, while the glue is still a trigger. The boxes stand at x = -0.5 and
  // 0.5, half a metre apart edge to edge, so they don't touch at the start.
  drop(5, -0.5f);
  for (int i = 0; i < 30; ++i) world.Tick(0.02f);
  auto& sync = *glue->GetComponent<JointBreakSync>();
  EXPECT_TRUE(sync.collider->isTrigger());
  EXPECT_EQ(glue->GetComponent<engine::FixedJoint2D>(), nullptr);

  drop(0, 0.5f);
  for (int i = 0; i < 30; ++i) world.Tick(0.02f);
  EXPECT_FALSE(sync.collider->isTrigger());
  // Exactly one joint: neither lasting contact nor the earlier box adds another.
  EXPECT_EQ(glue->GetComponents<engine::FixedJoint2D>().size(), 1u);
}

TEST(Spawnpoint, ATriggerPointTurnsActiveWhenAFiguresMainBodyEntersOnTheServer) {
  Session session;
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  auto ledge = [](Peer& peer) {
    return peer.world->Find("Spawn Ledge")->GetComponent<vendle::Spawnpoint>();
  };
  // A figure's main body, below the peer's own player, or a crate.
  auto visitor = [](Peer& peer, bool figure) {
    engine::World::Scope scope(*peer.world);
    engine::GameObject& body = peer.world->CreateObject(
        figure ? "Torso" : "Crate", figure ? &peer.local()->transform() : nullptr);
    // Starts above the ledge's point at (12, 5.5) and falls towards it during the second that
    // follows.
    body.transform().SetPosition({12, 8});
    body.AddComponent<engine::Rigidbody2D>();
    body.AddComponent<engine::BoxCollider2D>().SetSize({0.4f, 0.4f});
    // This component, together with the player as parent, is what sets the figure's body apart
    // from the crate.
    if (figure) body.AddComponent<vendle::CharacterController2D>();
  };
  // The visitors that must not count come first, so the activation at the end can only be due to
  // the host's figure.
  visitor(host, false);
  session.Run(1);
  EXPECT_FALSE(ledge(host)->active);

  visitor(ann, true);  // a client's own physics does not decide
  session.Run(1);
  EXPECT_FALSE(ledge(ann)->active);

  visitor(host, true);
  session.Run(1);
  EXPECT_TRUE(ledge(host)->active);
  {
    engine::World::Scope scope(*ann.world);
    // Sent from Ann's world, yet the spot comes from the point that was activated on the server.
    Player::cmdAskForRespawn(*ann.local());
  }
  session.Run(0.2f);
  // Ann, second to join, stands in the row beside the ledge's point.
  engine::Vec3 spot = ann.local()->lastSpawnpoint.value();
  EXPECT_EQ(spot.y, 5.5f);
  // The row may extend to either side, so only the distance from x = 12 is checked.
  EXPECT_NEAR(std::fabs(spot.x - 12), 1.1f, 1e-4f);
}

}  // namespace
