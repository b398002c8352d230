// The real player's figure on a long runway in a session: keyboard walking and sprinting speeds,
// jumps with the jump input held, and explosions at different distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/parts/scene_parts.h"
#include "content/player/figure_shape.h"
#include "content/prefabs/weapons.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/spawnpoint.h"
#include "tests/game/player/session_fixture.h"

namespace {

using content::figure::kTorsoCenterY;
using testing_support::BodyPosition;
using testing_support::Peer;
using testing_support::Session;
using vendle::Player;

// Flat ground far beyond the arena's walls, its top at y = 0.
constexpr engine::Vec2 kRunwayStart{60, 0};
constexpr float kRunwayLength = 300;

// A host and a client whose figure respawned at the start of the runway, as the server has it.
struct RunwaySession {
  Session session;
  Peer& host = session.StartHost("Host");
  Peer& ann = session.Join("Ann");

  RunwaySession() {
    EXPECT_TRUE(session.RunUntilEveryoneHasABody());
    for (Peer* peer : {&host, &ann}) {
      engine::World::Scope scope(*peer->world);
      peer->world->Build([&] {
        content::StaticBlock(*peer->world, "Runway",
                             kRunwayStart + engine::Vec2{kRunwayLength / 2 - 5, -0.5f},
                             {kRunwayLength, 1}, engine::Color::Bytes(128, 136, 150));
      });
    }
    {
      engine::World::Scope scope(*host.world);
      host.world->Build([&] {
        engine::GameObject& spawn = host.world->CreateObject("Runway Spawn");
        spawn.transform().SetPosition({kRunwayStart.x, kRunwayStart.y, 0});
        spawn.AddComponent<vendle::Spawnpoint>().priority = 100;
      });
    }
    {
      engine::World::Scope scope(*ann.world);
      Player::cmdAskForRespawn(*ann.local());
    }
    for (int frame = 0; frame < 300; ++frame) {
      session.Run(1.0f / 60);
      if (std::abs(BodyPosition(*ann.local()).x - kRunwayStart.x) < 1 &&
          std::abs(BodyPosition(*host.CopyOf(ann)).x - kRunwayStart.x) < 1) {
        break;
      }
    }
    session.Run(1.5f);
  }
};

struct Runway : ::testing::Test, RunwaySession {};

TEST_F(Runway, KeysWalkAndShiftSprints) {
  struct Case {
    const char* name;
    std::vector<engine::Key> keys;
    float speed;
  };
  for (const Case& c : {Case{"walk", {engine::Key::kRight}, 3},
                        Case{"sprint", {engine::Key::kRight, engine::Key::kLeftShift}, 5},
                        Case{"walk with D", {engine::Key::kD}, 3}}) {
    SCOPED_TRACE(c.name);
    for (engine::Key key : c.keys) ann.input().SetKey(key, true);
    session.Run(1);
    float startX = BodyPosition(*ann.local()).x;
    session.Run(2);
    float speed = (BodyPosition(*ann.local()).x - startX) / 2;
    EXPECT_NEAR(speed, c.speed, 0.3f);
    EXPECT_NEAR(BodyPosition(*host.CopyOf(ann)).x, BodyPosition(*ann.local()).x, 0.5f);
    for (engine::Key key : c.keys) ann.input().SetKey(key, false);
    session.Run(1.5f);
  }
}

TEST_F(Runway, EveryJumpWithTheJumpHeldRisesItsFullHeight) {
  struct Case {
    const char* name;
    std::vector<engine::Key> keys;
    bool sprints;  // only Shift sprints, however far the jump key pushes the walking stick
  };
  for (const Case& c :
       {Case{"standing", {engine::Key::kUp}, false},
        Case{"walking", {engine::Key::kUp, engine::Key::kRight}, false},
        Case{"running", {engine::Key::kUp, engine::Key::kRight, engine::Key::kLeftShift}, true}}) {
    SCOPED_TRACE(c.name);
    Player& me = *ann.local();
    for (engine::Key key : c.keys) ann.input().SetKey(key, true);
    // The peak height of the torso after each granted jump, until the next one.
    std::vector<float> peaks;
    double granted = me.nextJumpTime;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      session.Run(1.0f / 60);
      if (me.nextJumpTime != granted) {
        granted = me.nextJumpTime;
        peaks.push_back(-INFINITY);
      }
      if (!peaks.empty()) peaks.back() = std::max(peaks.back(), BodyPosition(me).y);
    }
    EXPECT_EQ(me.inputs.sprint, c.sprints);
    for (engine::Key key : c.keys) ann.input().SetKey(key, false);
    session.Run(2);
    ASSERT_GE(peaks.size(), 5u) << "8 s with a jump delay of " << me.jumpDelay << " s";
    peaks.pop_back();  // the last one may not have peaked yet
    for (size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_GE(peaks[i] - kTorsoCenterY, 1.5f) << "jump " << i << " was a dud";
    }
    EXPECT_FLOAT_EQ(me.Health(), 1);
  }
}

// The explosion template beside the figure, on every peer as each peer pushes its copy.
TEST_F(Runway, AfterTwelveDaysEveryJumpStillWaitsTheJumpDelay) {
  Player& me = *ann.local();
  engine::Time& clock = ann.world->time();
  clock.time += 12 * 24 * 3600.0;
  clock.fixedTime += 12 * 24 * 3600.0;
  ann.input().SetKey(engine::Key::kUp, true);
  int grants = 0;
  double granted = me.nextJumpTime;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    session.Run(1.0f / 60);
    if (me.nextJumpTime == granted) continue;
    granted = me.nextJumpTime;
    ++grants;
    EXPECT_NEAR(granted - clock.time, me.jumpDelay, 1e-4) << "jump " << grants;
  }
  ann.input().SetKey(engine::Key::kUp, false);
  EXPECT_GE(grants, 2);
}

TEST(Explosion, TearsLimbsOnlyNextToTheFigureAndThrowsItWholeFromFurther) {
  struct Case {
    const char* name;
    float distance;  // horizontally, behind the figure
    float height;    // of the blast above the ground
    bool tearsLimbs;
    float highest;  // the torso rises at least this high, or at most -this high when negative
  };
  for (const Case& c : {Case{"at the hips", 0.3f, 0.9f, true, 0},
                        Case{"two metres off on the ground", 2, 0.2f, false, 2.5f},
                        Case{"three metres off at the hips", 3, 0.9f, false, 0},
                        Case{"at the edge of its reach", 9, 0.2f, false, -2.2f}}) {
    SCOPED_TRACE(c.name);
    RunwaySession fresh;
    Player& me = *fresh.ann.local();
    engine::Vec2 at = BodyPosition(me);
    for (Peer* peer : {&fresh.host, &fresh.ann}) {
      engine::World::Scope scope(*peer->world);
      peer->world->Instantiate(*peer->world->resources().Load(content::kExplosionPrefab),
                               {at.x - c.distance, c.height, 0}, 0);
    }
    float highest = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
      fresh.session.Run(1.0f / 60);
      highest = std::max(highest, BodyPosition(me).y);
    }
    EXPECT_EQ(me.Health() < 1, c.tearsLimbs) << "health " << me.Health();
    EXPECT_FLOAT_EQ(fresh.host.CopyOf(fresh.ann)->Health(), me.Health());
    if (c.highest > 0) {
      EXPECT_GT(highest, c.highest) << "not thrown";
    } else if (c.highest < 0) {
      EXPECT_LT(highest, -c.highest) << "thrown, not pushed";
    }
    EXPECT_GT(BodyPosition(me).x - at.x, 2) << "not pushed away from the blast";
  }
}

// Blasts that fling the figure faster than it ever runs or falls: its client reports each step
// of the flight, and the host's copy follows every one of them without a refusal.
TEST(Explosion, AFigureFlungByBlastsIsFollowedByTheHostWithoutARefusal) {
  struct Case {
    const char* name;
    int blasts;      // going off at once, as a pile of dynamite does
    float distance;  // horizontally, behind the figure
    float height;    // of the blasts above the ground
  };
  for (const Case& c : {Case{"three blasts at its feet", 3, 0.6f, 0.2f},
                        Case{"five blasts beside it", 5, 1.5f, 0.9f}}) {
    SCOPED_TRACE(c.name);
    RunwaySession fresh;
    Player& me = *fresh.ann.local();
    const engine::Vec2 at = BodyPosition(me);
    fresh.host.world->log().Clear();
    for (Peer* peer : {&fresh.host, &fresh.ann}) {
      engine::World::Scope scope(*peer->world);
      for (int blast = 0; blast < c.blasts; ++blast) {
        peer->world->Instantiate(*peer->world->resources().Load(content::kExplosionPrefab),
                                 {at.x - c.distance, c.height, 0}, 0);
      }
    }
    // Through the flight the copy stays within two steps' travel of the figure (the host
    // hears each step a frame later), and the host refuses none of it.
    const float step = fresh.host.world->time().fixedDeltaTime;
    float fastest = 0, worstLag = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
      fresh.session.Run(1.0f / 60);
      ASSERT_TRUE(me.rag && me.rag->mainBody);
      const float speed = me.rag->mainBody->velocity().Length();
      fastest = std::max(fastest, speed);
      const float lag = engine::Distance(BodyPosition(*fresh.host.CopyOf(fresh.ann)), BodyPosition(me));
      worstLag = std::max(worstLag, lag - 2 * speed * step);
    }
    EXPECT_GT(fastest, 40) << "thrown faster than any run or fall";
    EXPECT_FALSE(fresh.host.world->log().Contains(engine::LogLevel::kWarning, "CmdSync from"));
    EXPECT_LT(worstLag, 0.3f);
  }
}

}  // namespace
