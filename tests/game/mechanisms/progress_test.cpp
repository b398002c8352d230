/*
 * Runs checkpoints, finishes, trigger-activated spawn points and the tagger reference inside small
 * networked sessions. The course tests mostly skip physical contact: they call a mechanism's
 * OnTriggerEnter2D on the host with a collider taken from the host's copy of a figure, then step
 * and read the outcome on the host or wait for it on the clients. Bodies must exist before a
 * collider can be fetched, so these tests first wait until everyone has one. The last two tests
 * build their own scenes, one with real movement into a trigger area and one that follows a
 * network id to a client.
 */
#include <gtest/gtest.h>

#include "content/prefabs/bots.h"
#include "content/prefabs/progress.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/checkpoint.h"
#include "game/mechanisms/finish.h"
#include "game/mechanisms/tagged.h"
#include "game/player/spawn_row.h"
#include "game/player/spawnpoint.h"
#include "tests/game/mechanisms/mechanism_fixture.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace {

using namespace testing_support;
using vendle::Checkpoint;
using vendle::Finish;
using vendle::Player;

constexpr const char* kNextScene = "Mechanism Test Next";
constexpr engine::Vec2 kCheckpointAt{6, 0.5f};
constexpr engine::Vec2 kFinishAt{-8, 0.5f};

// A start at the origin, a checkpoint off to the right and a finish to the left that leads
// to a second, empty scene.
void BuildCourse(engine::World& world) {
  content::SpawnPoint(world, "Start", {0, 0.5f}, 0);
  world.Instantiate(*world.resources().Load(content::kCheckpointPrefab),
                    {kCheckpointAt.x, kCheckpointAt.y, 0}, 0);
  world.Instantiate(*world.resources().Load(content::kFinishPrefab), {kFinishAt.x, kFinishAt.y, 0},
                    0)
      .GetComponent<Finish>()
      ->nextScene = kNextScene;
}

// `session` is declared before `host` because the host reference is initialised by calling
// StartHost on it. The mechanisms exist once the scene is built, so a test steps the session
// before it looks them up.
struct Course {
  MechanismSession session{BuildCourse};
  Peer& host = session.StartHost();

  Course() {
    // The fixture registers just the test scene. The finish names its target by string and each
    // peer loads it in its own world, so the host registers the target here and Join does the same
    // for clients.
    host.world->scenes().Register(kNextScene, [](engine::World&) {});
  }
  Peer& Join(const char* nickname) {
    Peer& peer = session.Join(nickname);
    peer.world->scenes().Register(kNextScene, [](engine::World&) {});
    return peer;
  }
  // The collider of a part of the figure of `whose` player, as `on` has it.
  static engine::Collider2D& Part(Peer& on, Peer& whose, const char* name) {
    // The collider has to come from the world of `on`, since a handler on the host expects the
    // host's copy of a client's figure. Nothing is checked for null: call it once `on` has a copy
    // of the player with a body.
    return *BodyPart(*on.CopyOf(whose), name)->GetComponent<engine::Collider2D>();
  }
  template <class T>
  static T& On(Peer& peer) {
    return *MechanismSession::Find<T>(peer);
  }
};

bool Reached(Peer& peer) {
  // Reads the peer's own copy, so on a client it turns true when the replicated state has arrived.
  // The peer must already have built the scene, as a missing checkpoint would be dereferenced.
  return MechanismSession::Find<Checkpoint>(peer)->active;
}

TEST(Checkpoint, OnlyAPlayersPelvisReachesIt) {
  struct Case {
    const char* part;
    bool reached;
  };
  for (Case c : {Case{"Pelvis", true}, Case{"LeftForearm", false}, Case{"RightShin", false},
                 Case{"Head", false}}) {
    // Each part gets a fresh course, so a checkpoint switched on by the pelvis cannot make a later
    // case pass or fail.
    Course course;
    ASSERT_TRUE(course.session.session().RunUntilEveryoneHasABody());
    auto& checkpoint = Course::On<Checkpoint>(course.host);
    checkpoint.OnTriggerEnter2D(Course::Part(course.host, course.host, c.part));
    course.session.Step();
    EXPECT_EQ(checkpoint.active, c.reached) << c.part;
    EXPECT_EQ(checkpoint.GetComponent<vendle::Spawnpoint>()->active, c.reached) << c.part;
    engine::Color shown = checkpoint.marker->color;
    EXPECT_EQ(shown, c.reached ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1)) << c.part;
  }
}

TEST(Checkpoint, ALooseBodyReachesNothing) {
  Course course;
  ASSERT_TRUE(course.session.session().RunUntilEveryoneHasABody());
  // The crate lies right on the checkpoint for ten steps, which gives physics its own chance to
  // report the overlap. The direct call afterwards tests the handler even if no contact was
  // reported.
  engine::GameObject& crate = content::Crate(*course.host.world, "Crate", kCheckpointAt);
  course.session.Step(10);
  auto& checkpoint = Course::On<Checkpoint>(course.host);
  checkpoint.OnTriggerEnter2D(*crate.GetComponent<engine::Collider2D>());
  EXPECT_FALSE(checkpoint.active);
}

TEST(Checkpoint, ReachedTwiceSendsNoSecondUpdate) {
  Course course;
  Peer& client = course.Join("Ann");
  ASSERT_TRUE(course.session.session().RunUntilEveryoneHasABody());
  auto& checkpoint = Course::On<Checkpoint>(course.host);
  checkpoint.OnTriggerEnter2D(Course::Part(course.host, course.host, "Pelvis"));
  // Read before any step, while the change is still waiting to be sent. Once the client has seen
  // the new state, the bits must be back to 0.
  EXPECT_NE(checkpoint.syncVarDirtyBits(), 0u);
  ASSERT_TRUE(course.session.StepUntil([&] { return Reached(client); }));
  EXPECT_EQ(checkpoint.syncVarDirtyBits(), 0u);
  // The second visitor is another player, the host's copy of Ann. No step may come between this
  // call and the check of the bits, because sending would clear them and hide a needless update.
  checkpoint.OnTriggerEnter2D(Course::Part(course.host, client, "Pelvis"));
  EXPECT_EQ(checkpoint.syncVarDirtyBits(), 0u);
  EXPECT_TRUE(checkpoint.GetComponent<vendle::Spawnpoint>()->active);
}

TEST(Finish, ALivingFiguresLimbEndsTheLevelAndADeadOnesDoesNot) {
  Course course;
  ASSERT_TRUE(course.session.session().RunUntilEveryoneHasABody());
  Player& player = *course.host.local();
  auto& finish = Course::On<Finish>(course.host);
  // Taken while the figure is alive, so that the same limb can touch the finish after the ragdoll
  // is disabled.
  engine::Collider2D& head = Course::Part(course.host, course.host, "Head");
  player.DisableRagdoll();  // lifeless: health 0
  course.session.Step();
  ASSERT_EQ(player.Health(), 0);
  finish.OnTriggerEnter2D(head);
  EXPECT_FALSE(course.host.world->scenes().loadPending());

  Player::cmdAskForRespawn(player);
  ASSERT_TRUE(course.session.StepUntil([&] { return player.Health() > 0; }));
  // The limb is looked up again because a respawn gives the player a new body, and `head` belonged
  // to the old one.
  finish.OnTriggerEnter2D(Course::Part(course.host, course.host, "LeftShin"));
  EXPECT_TRUE(course.host.world->scenes().loadPending());
}

// A client's figure reaches the checkpoint, loses its head and respawns there on every peer;
// then the finish takes all three peers on.
TEST(Progress, CheckpointDeathRespawnAndFinishOnEveryPeer) {
  Course course;
  Peer& ann = course.Join("Ann");
  Peer& bob = course.Join("Bob");
  Peer* peers[] = {&course.host, &ann, &bob};
  // A body alone is not enough here: the clients' networked scene objects must also have their
  // ids, or there is no spawned checkpoint to receive the state.
  ASSERT_TRUE(course.session.StepUntil([&] {
    return course.session.session().EveryoneHasABody() &&
           MechanismSession::Spawned(ann) && MechanismSession::Spawned(bob);
  }));

  Course::On<Checkpoint>(course.host)
      .OnTriggerEnter2D(Course::Part(course.host, ann, "Pelvis"));
  ASSERT_TRUE(course.session.StepUntil([&] { return Reached(ann) && Reached(bob); }));

  // Remembered before the death, so that the respawn can be recognised as exactly one more ragdoll
  // on each peer.
  int bodies = ann.local()->ragdollCount;
  // A break force of 0 lets the head's joint give way under load. It is set on Ann's own peer, and
  // the wait below requires health 0 on all three.
  BodyPart(*ann.local(), "Head")->GetComponent<engine::HingeJoint2D>()->breakForce = 0;
  ASSERT_TRUE(course.session.StepUntil([&] {
    for (Peer* peer : peers) {
      if (peer->CopyOf(ann)->Health() != 0) return false;
    }
    return true;
  }));
  Player::cmdAskForRespawn(*ann.local());
  ASSERT_TRUE(course.session.StepUntil([&] {
    for (Peer* peer : peers) {
      Player* copy = peer->CopyOf(ann);
      // The raised count tells the new figure from the old one, and HasBody makes sure there are
      // parts whose position can be read below.
      if (copy->ragdollCount != bodies + 1 || !copy->HasBody()) return false;
    }
    return true;
  }));
  course.session.Step(5);
  // Ann takes her place in the row beside the checkpoint (the open ground lets every place).
  float place = vendle::SpawnInRow({kCheckpointAt.x, kCheckpointAt.y, 0}, ann.local()->joinSlot,
                                   [](engine::Vec2) { return true; }).x;
  for (Peer* peer : peers) {
    engine::Vec2 at = BodyPosition(*peer->CopyOf(ann));
    EXPECT_NEAR(at.x, place, 1) << peer->world->settings().logPrefix;
  }

  Course::On<Finish>(course.host).OnTriggerEnter2D(Course::Part(course.host, ann, "Torso"));
  ASSERT_TRUE(course.session.StepUntil([&] {
    for (Peer* peer : peers) {
      if (peer->world->scenes().activeScene().name != kNextScene) return false;
    }
    return true;
  }));
}

// A spawn point off to the right that a figure switches on by walking into its area, with a
// bot standing in that area from the start.
TEST(TriggeredSpawnpoint, APlayersFigureSwitchesItOnAndABotNever) {
  constexpr engine::Vec2 kAt{10, 0.5f};
  MechanismSession session([&](engine::World& world) {
    vendle::Spawnpoint& point = content::SpawnPoint(world, "Ledge", kAt, 1);
    point.active = false;
    point.activateWithTrigger = true;
    // The area is 6 wide around x 10, so it reaches from 7 to 13. The bot at x 11 is inside, while
    // a figure near the origin is outside.
    auto& area = point.gameObject().AddComponent<engine::BoxCollider2D>();
    area.SetSize({6, 3});
    area.SetIsTrigger(true);
    content::Place(world, content::kBotPrefab, "Bot", {kAt.x + 1, 0});
  });
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.session().RunUntilEveryoneHasABody());
  auto* point = host.world->Find("Ledge")->GetComponent<vendle::Spawnpoint>();
  // Sixty steps of 0.02 s give the bot 1.2 s in the area.
  session.Step(60);
  EXPECT_FALSE(point->active) << "the bot switched it";

  // The shift is worked out from the figure's present x, so it ends at x 10 wherever it first
  // appeared.
  MoveFigure(session.session(), host, {kAt.x - BodyPosition(*host.local()).x, 0});
  EXPECT_TRUE(session.StepUntil([&] { return point->active; }, 2));
}

TEST(Tagged, TheTaggerTravelsAsItsIdAndResolvesOnceSpawned) {
  MechanismSession session([](engine::World& world) {
    NetworkedObject(world, "It", {3, 3}).AddComponent<vendle::Tagged>();
  });
  Peer& host = session.StartHost();
  Peer& ann = session.Join("Ann");
  ASSERT_TRUE(session.StepUntil([&] { return MechanismSession::Spawned(ann); }));
  auto& tagged = *MechanismSession::Find<vendle::Tagged>(host);
  EXPECT_EQ(tagged.Tagger(), nullptr);
  Player& tagger = *host.CopyOf(ann);
  tagged.tagger = tagger.netId();
  auto& copy = *MechanismSession::Find<vendle::Tagged>(ann);
  ASSERT_TRUE(session.StepUntil([&] { return copy.Tagger() != nullptr; }));
  EXPECT_EQ(copy.Tagger()->netId(), tagger.netId());
  // The id must resolve to the object in Ann's own world, not to the host's copy of her that
  // supplied it.
  EXPECT_EQ(copy.Tagger(), ann.local()->GetComponent<engine::NetworkIdentity>());
  tagged.tagger = 12345u;  // no such object
  // Waiting for the raw id first proves that the new value arrived, so the null result below comes
  // from the failed lookup.
  ASSERT_TRUE(session.StepUntil([&] { return copy.tagger == 12345u; }));
  EXPECT_EQ(copy.Tagger(), nullptr);
}

}  // namespace
