/*
 * Checks where joining players are put, what colour they wear and how their name labels avoid each
 * other. The placing and stacking functions are called directly with tables of cases. The
 * placement and colour rules are then checked in sessions of several peers over the in-memory
 * transport. There a test must first run until the bodies exist, because the copies it looks up
 * are dereferenced without a null check.
 */
#include "game/player/spawn_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/levels/level_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/name_labels.h"
#include "tests/game/player/session_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(SpawnRow, EachPlayerTakesTheNextFreePlaceBesideThePoint) {
  // A wall two places to the left: the row grows to the right instead.
  auto wallLeft = [](Vec2 at) { return at.x > -2; };
  // With nothing in the way the row alternates, right first: slots 1, 2, 3, 4 take places 1, -1,
  // 2, -2.
  auto open = [](Vec2) { return true; };
  struct Case {
    int slot;
    float openX, walledX;  // in figure places of 1.1 units
  };
  // The wall test looks at absolute x, so the walled row starts at x 0. Place -1 is at -1.1 and
  // still free, place -2 at -2.2 is not. Slot 4 therefore moves on to place 3, and slot 5, which
  // would have had 3, gets 4.
  for (Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, -1, -1}, Case{3, 2, 2}, Case{4, -2, 3},
                 Case{5, 3, 4}, Case{6, -3, 5}, Case{7, 4, 6}}) {
    Vec3 point{10, 0.5f, 0};
    EXPECT_NEAR(vendle::SpawnInRow(point, c.slot, open).x, 10 + 1.1f * c.openX, 1e-4) << c.slot;
    Vec3 walled = vendle::SpawnInRow({0, 0.5f, 0}, c.slot, wallLeft);
    EXPECT_NEAR(walled.x, 1.1f * c.walledX, 1e-4) << c.slot;
    EXPECT_EQ(walled.y, 0.5f);
  }
  // No free place at all: the point itself, as before.
  EXPECT_EQ(vendle::SpawnInRow({3, 1, 0}, 5, [](Vec2) { return false; }), (Vec3{3, 1, 0}));
}

// 1 to 8 players in the first level, joining one by one: a row beside its spawn point, on the
// ground, clear of the course's left wall, the same on every peer.
TEST(SpawnRow, PlayersStandSideBySideOnEveryPeer) {
  testing_support::Session session(false, {content::kFirstStepsLevel, false, false});
  // The pointers stay valid while peers join, since the session holds each Peer by unique_ptr and
  // its vector moves only the pointers.
  std::vector<testing_support::Peer*> peers{&session.StartHost("P0")};
  for (int count = 1; count <= 8; ++count) {
    SCOPED_TRACE(std::to_string(count) + " players");
    if (count > 1) peers.push_back(&session.Join("P" + std::to_string(count - 1)));
    ASSERT_TRUE(session.RunUntilEveryoneHasABody(10));
    testing_support::Peer& host = *peers.front();
    std::vector<float> xs;
    for (testing_support::Peer* whose : peers) {
      // The host's copy gives the reference spot. Earlier players are compared again in each
      // round, so a later join must not leave the peers disagreeing about them.
      Vec3 spot = host.CopyOf(*whose)->lastSpawnpoint.value();
      for (testing_support::Peer* on : peers) {
        EXPECT_EQ(on->CopyOf(*whose)->lastSpawnpoint.value(), spot);
      }
      EXPECT_FLOAT_EQ(spot.y, 0.5f) << "on the ground";
      EXPECT_GT(spot.x, -16) << "not inside the left wall";
      engine::World::Scope scope(*host.world);
      EXPECT_TRUE(vendle::FigureFits(host.world->Get<engine::Physics2D>(), spot.xy()));
      xs.push_back(spot.x);
    }
    // Join order is not left to right (slot 2 stands left of slot 0), so neighbours are compared
    // only after sorting. They should be 1.1 apart.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 1.0f);
  }
}

// A player without a body or torso yields the default colour, so two such copies would compare
// equal. Wait for the bodies before comparing.
engine::Color TorsoColor(vendle::Player& player) {
  engine::GameObject* torso = testing_support::BodyPart(player, "Torso");
  return torso ? torso->GetComponent<engine::SpriteRenderer>()->color : engine::Color{};
}

TEST(PlayerColours, EachPlayerHasItsOwnColourAlsoSeenByALateJoiner) {
  testing_support::Session session;
  testing_support::Peer& host = session.StartHost("Host");
  testing_support::Peer& bob = session.Join("Bob");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  // Joins only after the others have their bodies, so it must learn colours that were given out
  // before it connected.
  testing_support::Peer& late = session.Join("Late");
  ASSERT_TRUE(session.RunUntilEveryoneHasABody());
  std::set<std::tuple<float, float, float>> seen;
  for (testing_support::Peer* whose : {&host, &bob, &late}) {
    engine::Color colour = TorsoColor(*host.CopyOf(*whose));
    seen.insert({colour.r, colour.g, colour.b});
    for (testing_support::Peer* on : {&host, &bob, &late}) {
      vendle::Player& copy = *on->CopyOf(*whose);
      EXPECT_EQ(TorsoColor(copy), colour);
      EXPECT_EQ(copy.nicknameMesh->color, colour) << "the label wears it too";
    }
  }
  EXPECT_EQ(seen.size(), 3u);

  // Bob leaves; the next to join takes his colour, not one still worn.
  engine::Color bobs = TorsoColor(*host.CopyOf(bob));
  {
    engine::World::Scope scope(*bob.world);
    bob.manager->StopClient();
  }
  testing_support::Peer& next = session.Join("Next");
  // Bob's peer stays in the session's list, so EveryoneHasABody would still ask for his player.
  // This looks at the host alone: a count of 3 means Bob's player is gone and Host, Late and Next
  // remain.
  auto nextHasABody = [&] {
    vendle::Player* copy = host.CopyOf(next);
    return copy && copy->HasBody() && host.playerCount() == 3;
  };
  for (int tries = 0; tries < 50 && !nextHasABody(); ++tries) session.Run(0.1f);
  ASSERT_TRUE(nextHasABody());
  EXPECT_EQ(TorsoColor(*host.CopyOf(next)), bobs);
}

TEST(NameLabels, LabelsOfFiguresStandingTogetherStack) {
  using vendle::NameLabel;
  struct Case {
    std::vector<NameLabel> labels;
    std::vector<float> ys;
  };
  const float line = 0.9f;
  // A label that overlaps one already placed goes one line above that one, not above its own
  // height. In the three-label case the last starts at 2.2, is moved to 2.9 by the first, meets
  // the second there and ends at 3.8. The number after the position acts as the full width: two
  // names of width 1 need 1.0 between centres and have 1.2.
  for (const Case& c :
       {Case{{{{0, 2}, 2}}, {2}}, Case{{{{0, 2}, 2}, {{5, 2}, 2}}, {2, 2}},  // apart: untouched
        Case{{{{0, 2}, 2}, {{0.5f, 2}, 2}}, {2, 2.9f}},
        Case{{{{0, 2}, 2}, {{0.5f, 2}, 2}, {{-0.5f, 2.2f}, 2}}, {2, 2.9f, 3.8f}},
        Case{{{{0, 2}, 2}, {{0, 2}, 2}, {{0, 2}, 2}, {{0, 2}, 2}}, {2, 2.9f, 3.8f, 4.7f}},
        Case{{{{0, 2}, 1}, {{1.2f, 2}, 1}}, {2, 2}}}) {  // narrow names side by side
    std::vector<Vec2> placed = vendle::StackNameLabels(c.labels, line);
    ASSERT_EQ(placed.size(), c.ys.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].y, c.ys[i], 1e-4) << i;
      EXPECT_EQ(placed[i].x, c.labels[i].at.x);
    }
  }
}

}  // namespace
