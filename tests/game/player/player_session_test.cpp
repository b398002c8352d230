/*
 * Runs a host and its clients in one process, each with a world of its own, and checks what the
 * peers see of each other. Keys go into one peer's world, its figure moves there, the host relays
 * the sync, and the copies on the other peers follow. The walking test advances the session as a
 * whole, while the round-trip test ticks the worlds one by one to pin the order of messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/hinge_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;

TEST(PlayerSession, PlayersRegisterWithNicknamesBodiesAndOneLocalEach) {
  Session session;
  Peer& host = session.StartHost("Hostess");
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());

  for (Peer* peer : {&host, &ann}) {
    engine::World::Scope scope(*peer->world);
    // The host is a player as well as the server, so one client makes two players on both peers.
    EXPECT_EQ(peer->playerCount(), 2);
    EXPECT_EQ(Player::Players(*peer->world).size(), 2u);
    ASSERT_NE(Player::Local(*peer->world), nullptr);
    EXPECT_TRUE(Player::Local(*peer->world)->isLocalPlayer());
    EXPECT_EQ(*peer->CopyOf(host)->nickname.value(), "Hostess");
    EXPECT_EQ(*peer->CopyOf(ann)->nickname.value(), "Ann");
    EXPECT_FLOAT_EQ(peer->CopyOf(ann)->Health(), 1);
  }
  EXPECT_NE(host.local(), nullptr);
  EXPECT_NE(host.local()->netId(), ann.local()->netId());
}

TEST(PlayerSession, WithoutAStoredNicknameTheNameIsNoneAndTheLabelEmpty) {
  Session session;
  Peer& host = session.StartHost();
  Peer& nameless = session.Join("");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  {
    engine::World::Scope scope(*nameless.world);
    EXPECT_FALSE(Player::MyNickname(*nameless.world));
  }
  Player& copy = *host.CopyOf(nameless);
  // A missing nickname stays a missing value on the copy, while the label shows it as empty text.
  EXPECT_FALSE(copy.nickname.value());
  EXPECT_EQ(copy.nicknameMesh->text, "");
  EXPECT_EQ(host.CopyOf(host)->nicknameMesh->text, "Host");
}

TEST(PlayerSession, AFigureWalksOnItsOwnWorldAndItsCopiesFollowOverTcp) {
  Session session(/*overTcp=*/true);
  Peer& host = session.StartHost();
  Peer& walker = session.Join("Walker");
  Peer& watcher = session.Join("Watcher");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  engine::Vec2 start = BodyPosition(*walker.local());
  float hostStart = BodyPosition(*host.local()).x;

  walker.input().SetKey(engine::Key::kRight, true);
  session.Run(2);
  walker.input().SetKey(engine::Key::kRight, false);
  // With the key released the figure comes to rest and the last syncs arrive, so owner and copies
  // can be compared standing still.
  session.Run(2);

  engine::Vec2 owner = BodyPosition(*walker.local());
  EXPECT_GT(owner.x - start.x, 2) << "the walker's own figure did not walk";
  for (Peer* peer : {&host, &watcher}) {
    Player* copy = peer->CopyOf(walker);
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(engine::Distance(BodyPosition(*copy), owner), 0.5f);
    EXPECT_FALSE(copy->controller->movementEnabled);  // copies are placed, not walked
  }
  // Nobody else moved off the spot.
  EXPECT_LT(std::fabs(BodyPosition(*host.local()).x - hostStart), 1);
}

TEST(PlayerSession, TheOwnerSeesItsInputOnlyAfterTheRoundTrip) {
  Session session;
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());

  // The worlds are ticked by hand below, client, host, client, because running the whole session
  // would hide the step at which the input appears. Holding left gives -1, which the host must
  // have one tick before the owner does.
  ann.input().SetKey(engine::Key::kLeft, true);
  ann.input().SetKey(engine::Key::kLeftShift, true);
  ann.world->Tick(0.02f);  // samples the keys in its physics step and sends CmdSync
  EXPECT_EQ(ann.local()->inputs.input, 0) << "the owner wrote its own input directly";
  host.world->Tick(0.02f);  // handles the command and relays it
  EXPECT_EQ(host.CopyOf(ann)->inputs.input, -1);
  ann.world->Tick(0.02f);  // the echo arrives
  EXPECT_EQ(ann.local()->inputs.input, -1);
  EXPECT_TRUE(ann.local()->inputs.sprint);
}

}  // namespace
