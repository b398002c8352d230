/*
 * Lets the menu's running figure loose in a physics world and samples its pose while it runs,
 * through the component's own steering.
 */
#include "game/session/menu_stickman.h"

#include <gtest/gtest.h>

#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;
using content::figure::kLeftHand;
using content::figure::kRightHand;

TEST(MenuStickman, RunsRightWithBothHandsRaised) {
  FigureWorld lab;
  auto& figure = content::SpawnFigure(lab.world, {0, 0});
  auto& menu = figure.gameObject().AddComponent<vendle::MenuStickman>();
  menu.controller = &figure;
  menu.input = 1;
  // A second to raise the hands and gain speed before anything is measured.
  lab.Run(1);
  float startX = Torso(figure).position().x;
  lab.Run(2, [&] {
    float shoulders = Torso(figure).position().y + 0.2f;
    for (int hand : {kLeftHand, kRightHand}) {
      ASSERT_GT(Part(figure, hand).position().y, shoulders) << "a hand hangs down";
    }
    ASSERT_LT(Tilt(figure), 30);
  });
  // More than 8 units in 2 s, so over 4 a second on average.
  EXPECT_GT(Torso(figure).position().x - startX, 8) << "does not run right at a sprint";
}

}  // namespace
