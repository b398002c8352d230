// What the body template promises to the rest of the game: hands ready to grab, and debris that
// lands on the level without getting in a living figure's way.
#include <gtest/gtest.h>

#include "engine/physics/relative_joint2d.h"
#include "game/common/layers.h"
#include "game/interaction/hand.h"
#include "tests/game/player/figure_fixture.h"

namespace {

using namespace testing_support;

// Moves one crate onto the right hand and away again, reading the hand's contact list after each
// move.
TEST(BodyTemplate, HandsListWhatTheirGripTouches) {
  FigureWorld lab;
  auto& figure = lab.Spawn();
  lab.Run(0.5f);
  vendle::Hand& hand = *Body(figure).rightHand;
  ASSERT_TRUE(hand.rigidbody2d);
  ASSERT_TRUE(hand.relativeJoint2d);
  EXPECT_FALSE(hand.relativeJoint2d->enabled());
  EXPECT_TRUE(hand.colliders.empty()) << "the figure's own parts count as touching";

  engine::GameObject* box = nullptr;
  lab.world.Build([&] { box = &lab.Box("Crate", {5, 5}, {0.2f, 0.2f}); });
  // The list is read only after a short run, because contacts are found while the world steps, not
  // when a position is set.
  lab.Run(0.04f);
  box->transform().SetPosition(hand.transform().position());
  lab.Run(0.04f);
  ASSERT_EQ(hand.colliders.size(), 1u);
  EXPECT_EQ(hand.colliders[0].get(), box->GetComponent<engine::Collider2D>());
  box->transform().SetPosition({5, 5});
  lab.Run(0.04f);
  EXPECT_TRUE(hand.colliders.empty());
}

// Each layer gets its own world, with a heavy slab at x 2 in the way of a figure told to walk
// right. Passing x 5 shows that the figure went through it, and the slab's height staying near 1
// shows that the ground still holds it.
TEST(BodyTemplate, DebrisLandsOnTheLevelButNeverBlocksALivingFigure) {
  for (int layer : {vendle::Layers::kDeadStickman, vendle::Layers::kBrokenJoint}) {
    SCOPED_TRACE(layer);
    FigureWorld lab;
    auto& figure = lab.Spawn();
    engine::Rigidbody2D* debris = nullptr;
    lab.world.Build([&] {
      engine::GameObject& wall = lab.Box("Corpse", {2, 1}, {0.3f, 2});
      wall.layer = layer;
      wall.GetComponent<engine::Collider2D>()->SetDensity(50);  // far heavier than a figure
      // The box gets a body of its own so that it can fall; otherwise the height check would prove
      // nothing about the ground.
      debris = &wall.AddComponent<engine::Rigidbody2D>();
    });
    figure.movementEnabled = true;
    figure.inputs.input = 1;
    lab.Run(3);
    EXPECT_GT(Torso(figure).position().x, 5) << "the figure was stopped";
    EXPECT_NEAR(debris->position().y, 1, 0.05f) << "the debris fell through the ground";
  }
}

}  // namespace
