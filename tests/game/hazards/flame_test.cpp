#include <gtest/gtest.h>

#include "content/prefabs/hazards.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/hazards/flame.h"
#include "game/hazards/flame_spawner.h"
#include "tests/game/hazards/hazard_yard.h"

namespace {

using vendle::Flame;

TEST(FlameTest, ScaleRisesToOneAtHalfLifeAndFallsByLifeLessHalfAUnit) {
  struct Case {
    float life;
    float lifeLength;
    float scale;
  };
  const Case cases[] = {
      {0, 1, 0},
      {0.25f, 1, 0.5f},
      {0.5f, 1, 1},
      {0.75f, 1, 0.5f},
      {1, 1, 0},
      // Longer lives keep the 0.5 that is subtracted: the fall starts from 0.5, not 1.
      {1, 2, 0.5f},
      {1.5f, 2, 0},
      {0.5f, 2, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "life " << c.life << " of " << c.lifeLength);
    EXPECT_NEAR(Flame::Scale(c.life, c.lifeLength), c.scale, 1e-6f);
  }
}

// A flame from the template alone in a World, one physics step per frame.
struct LoneFlame {
  LoneFlame() : world(testing_support::Quiet()) {
    engine::World::Scope scope(world);
    content::Install(world);
    world.Build([&] {
      flame = world.Instantiate(*world.resources().Load(content::kFlamePrefab), {}, 0)
                  .GetComponent<Flame>();
    });
  }
  engine::World world;
  engine::Ref<Flame> flame;
};

TEST(FlameTest, AFlameGrowsAndShrinksStepByStepAndGoesInTheStepItsLifeExceedsOne) {
  LoneFlame lone;
  ASSERT_TRUE(lone.flame);
  EXPECT_EQ(lone.flame->lifeLength, 1);
  for (int step = 1; step <= 50; ++step) {
    float before = lone.flame->life;
    lone.world.Tick(0.02f);
    ASSERT_TRUE(lone.flame) << "gone after step " << step;
    EXPECT_FLOAT_EQ(lone.flame->transform().localScale().x, Flame::Scale(before, 1));
  }
  // Fifty steps of 0.02 in float arithmetic come to no more than 1; the 51st passes it.
  EXPECT_LE(lone.flame->life, 1);
  lone.world.Tick(0.02f);
  EXPECT_FALSE(lone.flame);
}

TEST(FlameTest, ASpawnerMakesFlamesAtItsPlaceForTwoSecondsAndGoes) {
  engine::World world(testing_support::Quiet());
  engine::World::Scope scope(world);
  content::Install(world);
  engine::Ref<vendle::FlameSpawner> spawner;
  world.Build([&] {
    spawner = world.Instantiate(*world.resources().Load(content::kFlameBurstPrefab), {3, 2, 0}, 0)
                  .GetComponent<vendle::FlameSpawner>();
  });
  int made = 0;
  for (int step = 0; step < 99; ++step) {
    world.Tick(0.02f);
    for (Flame* flame : world.FindObjectsOfType<Flame>()) made += flame->life == Flame::kLifeStep;
  }
  EXPECT_TRUE(spawner);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_FALSE(spawner);
  // One chance in ten a step: about ten in two seconds.
  EXPECT_GT(made, 2);
  EXPECT_LT(made, 25);
}

}  // namespace
