#include "game/session/menu_stickman.h"

#include <gtest/gtest.h>

#include "tests/game/player/figure_fixture.h"

namespace {

TEST(MenuStickman, SprintsWithBothArmsUpAndRightEveryFrame) {
  testing_support::FigureWorld lab;
  auto& figure = content::SpawnFigure(lab.world, {0, 0});
  auto& menu = figure.gameObject().AddComponent<vendle::MenuStickman>();
  menu.controller = &figure;
  menu.input = 0.7f;
  lab.Run(0.1f);
  EXPECT_TRUE(figure.movementEnabled);
  for (int frame = 0; frame < 3; ++frame) {
    figure.mouse = {};
    figure.sprint = figure.leftArm = figure.rightArm = false;
    figure.input = 0;
    lab.Run(0.02f);
    EXPECT_EQ(figure.mouse, (engine::Vec3{1, 1, 0}));
    EXPECT_TRUE(figure.sprint && figure.leftArm && figure.rightArm);
    EXPECT_FLOAT_EQ(figure.input, 0.7f);
  }
  EXPECT_GT(testing_support::Torso(figure).velocity().x, 1);
}

}  // namespace
