// The Figure Lab scene: the keyboard figure stands by, the title-screen figure sprints in place
// on its treadmill without falling.
#include <gtest/gtest.h>

#include "game/session/menu_stickman.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;

TEST(FigureLab, BothFiguresStayOnTheirFeet) {
  engine::World world(Quiet());
  content::Install(world);
  world.scenes().LoadScene("Figure Lab");
  world.Tick(0.02f);
  auto* menu = world.FindObjectOfType<vendle::MenuStickman>();
  ASSERT_NE(menu, nullptr);
  auto figures = world.FindObjectsOfType<vendle::StickmanController>();
  ASSERT_EQ(figures.size(), 2u);
  float minX = INFINITY, maxX = -INFINITY;
  for (int frame = 0; frame < 500; ++frame) {
    world.Tick(0.02f);
    for (auto* figure : figures) ASSERT_LT(Tilt(*figure), 30) << figure->gameObject().name;
    float x = Torso(*menu->controller).position().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_LT(maxX - minX, 0.1f) << "ran off its treadmill";
  EXPECT_TRUE(menu->controller->running);
  EXPECT_EQ(JointCount(*figures[0]) + JointCount(*figures[1]), 2 * kBodyJoints + 1);  // the pin
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::kError, ""));
}

}  // namespace
