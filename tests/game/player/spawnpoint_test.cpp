/*
 * Checks which spawn point is chosen for a team from a list of candidates. Each case builds its
 * points in a fresh world, passes them to the choice in table order and compares the chosen
 * object's name, or expects null when no point qualifies.
 */
#include "game/player/spawnpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace {

using vendle::Spawnpoint;

struct Point {
  const char* name;
  int team;
  int priority;
  bool active;
};

TEST(Spawnpoint, ChoiceByPriorityTeamAndOrder) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    int team;
    const char* chosen;  // nullptr: none (the body goes to the origin)
  };
  // Team and the active flag filter first, and priority decides only among what is left: in "team
  // filter" b wins with 1 although a has 9. The two tie cases swap the order, which shows that
  // position in the list decides and not the name.
  const std::vector<Case> cases = {
      {"highest priority wins", {{"a", 0, 5, true}, {"b", 0, 9, true}, {"c", 0, 1, true}}, 0, "b"},
      {"equal priority: the later one", {{"a", 0, 3, true}, {"b", 0, 3, true}}, 0, "b"},
      {"equal priority, reversed", {{"b", 0, 3, true}, {"a", 0, 3, true}}, 0, "a"},
      {"inactive skipped", {{"a", 0, 1, true}, {"b", 0, 9, false}}, 0, "a"},
      {"other team skipped", {{"a", 0, 1, true}, {"b", 2, 9, true}}, 0, "a"},
      {"team filter", {{"a", 0, 9, true}, {"b", 2, 1, true}, {"c", 2, 0, true}}, 2, "b"},
      {"none for the team", {{"a", 1, 1, true}}, 0, nullptr},
      {"no points", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    engine::World world(testing_support::Quiet());
    engine::World::Scope scope(world);
    std::vector<Spawnpoint*> points;
    for (const Point& p : c.points) {
      auto& point = world.CreateObject(p.name).AddComponent<Spawnpoint>();
      point.team = p.team;
      point.priority = p.priority;
      point.active = p.active;
      points.push_back(&point);
    }
    Spawnpoint* chosen = Spawnpoint::Choose(points, c.team);
    if (!c.chosen) {
      EXPECT_EQ(chosen, nullptr) << c.what;
    } else {
      ASSERT_NE(chosen, nullptr) << c.what;
      EXPECT_EQ(chosen->gameObject().name, c.chosen) << c.what;
    }
  }
}

}  // namespace
