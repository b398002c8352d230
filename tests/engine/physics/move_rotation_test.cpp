#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/quiet_world.h"

namespace {

// Turning a dynamic body leaves its linear motion to gravity, joints and contacts: a posed
// limb must still fall and be dragged along by its joints.
TEST(MoveRotation, TurnsADynamicBodyWithoutHoldingItInPlace) {
  engine::World world(testing_support::Quiet());
  engine::Rigidbody2D* body = nullptr;
  world.Build([&] {
    engine::GameObject& object = world.CreateObject("Limb");
    body = &object.AddComponent<engine::Rigidbody2D>();
    object.AddComponent<engine::BoxCollider2D>().SetSize({0.1f, 0.4f});
  });
  world.Tick(0.02f);
  for (int step = 0; step < 25; ++step) {
    body->MoveRotation(30);
    world.Tick(0.02f);
    EXPECT_NEAR(body->rotation(), 30, 1e-3f);
  }
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.52f, 0.1f);
  EXPECT_LT(body->position().y, -1.0f);
}

}  // namespace
