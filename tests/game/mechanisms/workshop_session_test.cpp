/*
 * Plays the Workshop level in sessions of a host and up to two clients and compares what the peers
 * see. The tests start the host, join clients, wait until everyone has a body, and then drive the
 * level with a walker's keys or by setting bodies on the host. Pieces are looked up by name in
 * each peer's own world, so a comparison reads separate copies of one piece. Conditions are polled
 * between short runs of the session, while the tracking tests sample both copies frame by frame.
 * Late joiners come in only after the state they must pick up has formed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/levels/level_catalogue.h"
#include "content/player/figure_shape.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_lever.h"
#include "game/mechanisms/logic.h"
#include "game/mechanisms/mover.h"
#include "game/mechanisms/signal_lamp.h"
#include "tests/game/player/session_fixture.h"

namespace {

using testing_support::Peer;
using testing_support::Session;

// One assembly of the Workshop as a peer sees it.
struct Assembly {
  // Null when the peer has no such assembly; the members below then answer null or false.
  engine::GameObject* root = nullptr;

  template <class T>
  T* Get() const {
    return root ? root->GetComponentInChildren<T>() : nullptr;
  }
  bool spawned() const {
    // Finding the object by name is not enough: without an identity, or with a net id still 0, it
    // counts as not spawned.
    auto* identity = root ? root->GetComponent<engine::NetworkIdentity>() : nullptr;
    return identity && identity->netId() != 0;
  }
  // The door has reached its open mark.
  bool open() const {
    // Active alone can be true while the door is still on its way, so the position decides too:
    // 0.04 from the end mark counts as open, 0.06 does not.
    auto* door = Get<vendle::LevelDoor>();
    return door && door->active &&
           engine::Distance(door->transform().position().xy(), door->end->position().xy()) < 0.05f;
  }
};

// Looks in the peer's world at the moment of the call, so a piece that spawns later needs a new
// lookup.
Assembly Find(Peer& peer, const char* name) {
  return {peer.world->Find(std::string(name) + "(Clone)")};
}

class WorkshopSession : public ::testing::Test {
 protected:
  // Asks before each slice of 0.05 s, so a condition that already holds costs no session time, and
  // once more after the last slice. A limit of 4 s gives about 80 slices; a state that comes and
  // goes within one slice is missed.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      if (done()) return true;
      session.Run(0.05f);
    }
    return done();
  }

  Session session{false, {content::kWorkshop, false, false}};
};

TEST_F(WorkshopSession, AClientStandingOnTheButtonHoldsTheDoorOpenOnEveryPeerUntilItLeaves) {
  Peer& host = session.StartHost();
  Peer& walker = session.Join("Walker");
  // The watcher gets no input: its door can open only through what the session brings it.
  Peer& watcher = session.Join("Watcher");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  std::vector<Peer*> peers = {&host, &walker, &watcher};
  for (Peer* peer : peers) {
    ASSERT_FALSE(Find(*peer, "Button Door").open()) << peer->world->settings().logPrefix;
  }

  // The walker goes right until the server sees its button pressed, then stands there.
  vendle::LevelButton* button = Find(host, "Button Door").Get<vendle::LevelButton>();
  walker.input().SetKey(engine::Key::kRight, true);
  // It spawned beside the button; a foot on the cap's edge presses it before the figure is on.
  ASSERT_TRUE(RunUntil(
      [&] {
        return button->value.value() && testing_support::BodyPosition(*walker.local()).x > 1.8f;
      },
      6))
      << "walker at x=" << testing_support::BodyPosition(*walker.local()).x;
  // Still walking, the figure would leave the button and the door could close before the peers are
  // compared.
  walker.input().SetKey(engine::Key::kRight, false);

  EXPECT_TRUE(RunUntil(
      [&] {
        for (Peer* peer : peers) {
          if (!Find(*peer, "Button Door").open()) return false;
        }
        return true;
      },
      4));
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    Assembly assembly = Find(*peer, "Button Door");
    EXPECT_TRUE(assembly.Get<vendle::LevelButton>()->value);
    EXPECT_EQ(assembly.Get<vendle::LevelButton>()->marker->color,
              assembly.Get<vendle::LevelButton>()->pressed);
  }

  // The walker leaves the session while it stands there: its figure goes, the button rises.
  walker.manager->StopClient();
  // Only the host is asked. The door stops counting as open once it is inactive or 0.05 off its
  // end mark, so this shows that it has let go, not that it is fully shut.
  EXPECT_TRUE(
      RunUntil([&] { return !button->value.value() && !Find(host, "Button Door").open(); }, 4))
      << "the button stays down without the figure that pressed it";
}

// A figure walks right over the button and on through the doorway: on every peer the door
// stays clear of its head while it passes under it, and comes down once it is through.
TEST_F(WorkshopSession, TheButtonDoorWaitsForAFigureWalkingThroughAndClosesBehindIt) {
  Peer& host = session.StartHost();
  Peer& walker = session.Join("Walker");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  std::vector<Peer*> peers = {&host, &walker};
  const float doorX = Find(host, "Button Door").Get<vendle::LevelDoor>()->transform().position().x;

  // Per peer: the least room between the door's lower edge and the walker's head under it.
  std::map<Peer*, float> room;
  // Looks at each peer's own door and its own copy of the walker, and only while the head is
  // within 0.4 of the doorway. A door centred at y 3 and 2 tall has its lower edge at 2; a head
  // reaching up to 1.7 then leaves 0.3.
  auto measure = [&] {
    for (Peer* peer : peers) {
      auto* door = Find(*peer, "Button Door").Get<vendle::LevelDoor>();
      engine::GameObject* head = testing_support::BodyPart(*peer->CopyOf(walker), "Head");
      engine::Vec2 at = head->transform().position().xy();
      if (std::fabs(at.x - doorX) > 0.4f) continue;
      float edge = door->transform().position().y -
                   door->GetComponent<engine::BoxCollider2D>()->size().y / 2;
      float left = edge - (at.y + content::figure::kHeadRadius);
      // The first sample is stored as it is; a minimum taken with a fresh entry, which starts at
      // 0, would hide any positive room. The right side is evaluated before room[peer] on the left
      // creates the entry, so contains still sees the map without it.
      room[peer] = room.contains(peer) ? std::min(room[peer], left) : left;
    }
  };
  walker.input().SetKey(engine::Key::kRight, true);
  bool through = RunUntil(
      [&] {
        measure();
        return testing_support::BodyPosition(*walker.local()).x > doorX + 1.5f;
      },
      8);
  walker.input().SetKey(engine::Key::kRight, false);
  ASSERT_TRUE(through) << "walker at x=" << testing_support::BodyPosition(*walker.local()).x;
  for (Peer* peer : peers) {
    SCOPED_TRACE(peer->world->settings().logPrefix);
    // Reading a missing entry would create a 0 and blame the door, so a peer without samples stops
    // here with its own message.
    ASSERT_TRUE(room.contains(peer)) << "the head never passed under the door";
    EXPECT_GT(room[peer], 0) << "the door came down on the head";
  }
  EXPECT_NE(testing_support::BodyPart(*walker.local(), "Head")->GetComponent<engine::HingeJoint2D>(),
            nullptr)
      << "the walker lost its head";
  EXPECT_TRUE(RunUntil(
      [&] {
        for (Peer* peer : peers) {
          // Measured from the start mark, because open() turns false as soon as the door begins to
          // come down.
          auto* door = Find(*peer, "Button Door").Get<vendle::LevelDoor>();
          if (engine::Distance(door->transform().position().xy(), door->start->position().xy()) >
              0.05f)
            return false;
        }
        return true;
      },
      4))
      << "the door stays open behind the walker";
}

// The gate is already open on the host and the early client when the late one joins, so the late
// one has to get that state by joining, not by watching the levers move.
TEST_F(WorkshopSession, ALateJoinerStartsWithTheOpenDoorAndTheGatesState) {
  Peer& host = session.StartHost();
  Peer& early = session.Join("Early");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());

  // Both levers of the gate pushed over on the server: the gate opens its door.
  Assembly gate = Find(host, "Two Lever Gate");
  for (auto* lever : gate.root->GetComponentsInChildren<vendle::LevelLever>()) {
    lever->lever->SetRotation(30);
  }
  ASSERT_TRUE(RunUntil([&] { return gate.open() && Find(early, "Two Lever Gate").open(); }, 4));

  Peer& late = session.Join("Late");
  Assembly joined = Find(late, "Two Lever Gate");
  ASSERT_TRUE(RunUntil(
      [&] {
        // Looked up again on each poll, because the name may not be there yet or may belong to a
        // copy without a net id; the last result is kept for the checks below.
        joined = Find(late, "Two Lever Gate");
        return joined.spawned();
      },
      5));
  // Its first state, before any call could have reached it.
  EXPECT_TRUE(joined.Get<vendle::Logic>()->state);
  // Asks for active instead of open(): the door may still be travelling, and has 3 s below to
  // arrive.
  EXPECT_TRUE(joined.Get<vendle::LevelDoor>()->active);
  for (auto* lever : joined.root->GetComponentsInChildren<vendle::LevelLever>()) {
    EXPECT_TRUE(lever->value);
  }
  EXPECT_TRUE(RunUntil([&] { return joined.open(); }, 3));
  EXPECT_FALSE(Find(late, "Button Door").open());
}

TEST_F(WorkshopSession, AGateAtRestStillOpensItsDoorOnEveryPeerWhenItsLeversAreThrown) {
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  Assembly gate = Find(host, "Two Lever Gate");
  std::vector<vendle::LevelLever*> levers =
      gate.root->GetComponentsInChildren<vendle::LevelLever>();
  // Handles asleep: the levers and their bodies' replication have nothing to do.
  ASSERT_TRUE(RunUntil(
      [&] {
        return std::all_of(levers.begin(), levers.end(),
                           [](vendle::LevelLever* lever) { return lever->lever->IsSleeping(); });
      },
      6));
  // Half a second more at rest, so the turn meets handles that have been asleep for a while.
  session.Run(0.5f);
  for (auto* lever : levers) lever->lever->SetRotation(30);
  EXPECT_TRUE(RunUntil([&] { return gate.open() && Find(client, "Two Lever Gate").open(); }, 4));
  for (Peer* peer : {&host, &client}) {
    for (auto* lamp :
         Find(*peer, "Two Lever Gate").root->GetComponentsInChildren<vendle::SignalLamp>()) {
      EXPECT_EQ(lamp->lamp->color, lamp->on) << peer->world->settings().logPrefix;
    }
  }
}

}  // namespace

namespace {

// How closely a client's copy of a server-moved body follows the host's while it moves.
struct Track {
  float maxError = 0;
  // Longest move of the client's copy in one frame: a jump shows here even where the error stays
  // small.
  float maxStep = 0;
  float hostMaxStep = 0;
};

// A missing object leaves the track at zeros, which the callers' checks that the host's copy moved
// turn into a failure. Six seconds give 360 frames, and both copies are read after the same run of
// the session.
Track Follow(Session& session, Peer& host, Peer& client, const char* object, float seconds) {
  engine::GameObject* hostObject = host.world->Find(object);
  engine::GameObject* clientObject = client.world->Find(object);
  Track track;
  if (!hostObject || !clientObject) return track;
  engine::Vec2 hostLast = hostObject->transform().position().xy();
  engine::Vec2 clientLast = clientObject->transform().position().xy();
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    session.Run(1.0f / 60);
    engine::Vec2 hostAt = hostObject->transform().position().xy();
    engine::Vec2 clientAt = clientObject->transform().position().xy();
    track.maxError = std::max(track.maxError, engine::Distance(hostAt, clientAt));
    track.maxStep = std::max(track.maxStep, engine::Distance(clientAt, clientLast));
    track.hostMaxStep = std::max(track.hostMaxStep, engine::Distance(hostAt, hostLast));
    hostLast = hostAt;
    clientLast = clientAt;
  }
  return track;
}

TEST_F(WorkshopSession, ClientsSeeServerMovedPartsCloseToTheHostAndWithoutJumps) {
  Peer& host = session.StartHost();
  Peer& client = session.Join("Client");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(1);  // past the platform's first jump onto its path

  Track swing = Follow(session, host, client, "Swinging Platform(Clone)", 6);
  RecordProperty("swing_max_error_m", std::to_string(swing.maxError));
  std::printf("swinging platform: max error %.3f m, client max frame step %.3f m (host %.3f m)\n",
              swing.maxError, swing.maxStep, swing.hostMaxStep);
  EXPECT_GT(swing.hostMaxStep, 0.01f) << "the platform did not move";
  EXPECT_LT(swing.maxError, 0.1f);
  // A host step of 0.03 allows the client anything under 0.06; catching up in one longer leap
  // fails.
  EXPECT_LT(swing.maxStep, 2 * swing.hostMaxStep);
  // Still a body the clients' figures can stand on.
  engine::GameObject* platform = client.world->Find("Swinging Platform(Clone)");
  EXPECT_EQ(platform->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::Dynamic);

  // The ship sails while its wheel is spun on the server.
  engine::GameObject* wheel = host.world->Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  auto* body = wheel->GetComponent<engine::Rigidbody2D>();
  Track ship;
  for (int i = 0; i < 4; ++i) {
    // Spun again before each half second, so the ship stays driven over the 2 s in all.
    body->SetAngularVelocity(-120);
    Track part = Follow(session, host, client, "Deck", 0.5f);
    ship.maxError = std::max(ship.maxError, part.maxError);
    ship.maxStep = std::max(ship.maxStep, part.maxStep);
    ship.hostMaxStep = std::max(ship.hostMaxStep, part.hostMaxStep);
  }
  std::printf("ship deck: max error %.3f m, client max frame step %.3f m (host %.3f m)\n",
              ship.maxError, ship.maxStep, ship.hostMaxStep);
  EXPECT_GT(ship.hostMaxStep, 0.005f) << "the ship did not sail";
  EXPECT_LT(ship.maxError, 0.1f);
  EXPECT_LT(ship.maxStep, 2 * ship.hostMaxStep);
}

}  // namespace

namespace {

// Every piece of the level that moves (a body that is not static, or a drift), keyed by its
// path in the hierarchy and a count among equal paths; the players' figures are left out.
std::map<std::string, engine::Transform*> MovingPieces(Peer& peer) {
  std::map<std::string, engine::Transform*> pieces;
  std::map<std::string, int> seen;
  auto add = [&](engine::Transform& piece) {
    if (piece.GetComponentInParent<vendle::Player>(true)) return;
    std::string path = piece.gameObject().name;
    for (engine::Transform* up = piece.parent(); up; up = up->parent()) {
      path = up->gameObject().name + "/" + path;
    }
    // The count is read under the bare path before the suffix is added: two pieces at "A/B" become
    // "A/B #0" and "A/B #1". Pairing such twins across peers rests on both worlds listing them in
    // the same order. A piece with both a moving body and a Mover gets two keys.
    path += " #" + std::to_string(seen[path]++);
    pieces.emplace(path, &piece);
  };
  for (auto* body : peer.world->FindObjectsOfType<engine::Rigidbody2D>()) {
    // Only static bodies are left out, so a piece that is dynamic on one peer and kinematic on
    // another still gets a key on both.
    if (body->bodyType() != engine::RigidbodyType2D::Static) add(body->transform());
  }
  for (auto* drift : peer.world->FindObjectsOfType<vendle::Mover>()) add(drift->transform());
  return pieces;
}

TEST_F(WorkshopSession, ALateJoinerSeesEveryMovingPieceWhereTheHostHasIt) {
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(5);  // the spinner has turned 300 degrees, the clouds drifted 1.5 m

  Peer& late = session.Join("Late");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  session.Run(3);

  std::map<std::string, engine::Transform*> hostPieces = MovingPieces(host);
  std::map<std::string, engine::Transform*> latePieces = MovingPieces(late);
  // Equal sizes, together with finding each host path below, mean that the late joiner has no
  // extra pieces either.
  ASSERT_EQ(hostPieces.size(), latePieces.size());
  ASSERT_GT(hostPieces.size(), 10u);
  for (const auto& [path, piece] : hostPieces) {
    SCOPED_TRACE(path);
    auto found = latePieces.find(path);
    ASSERT_NE(found, latePieces.end());
    engine::Transform& copy = *found->second;
    EXPECT_LT(engine::Distance(piece->position().xy(), copy.position().xy()), 0.1f);
    // The shorter way round is compared. A copy 300 degrees behind is off by 60, still far beyond
    // the limit of 3, while 359 against 1 is off by only 2.
    EXPECT_LT(std::fabs(engine::math::DeltaAngle(piece->rotation(), copy.rotation())), 3.0f)
        << "host " << piece->rotation() << ", late joiner " << copy.rotation();
  }
  float hostSpinner = host.world->FindObjectOfType<vendle::Spinner>()->transform().rotation();
  float lateSpinner = late.world->FindObjectOfType<vendle::Spinner>()->transform().rotation();
  std::printf("spinner: host %.1f deg, late joiner %.1f deg\n", engine::math::Wrap360(hostSpinner),
              engine::math::Wrap360(lateSpinner));
}

}  // namespace
