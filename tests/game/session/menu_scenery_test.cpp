#include "game/session/menu_scenery.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "tests/support/quiet_world.h"

namespace {

TEST(MenuDynamite, TheWickBurnsDownAndItExplodesOnceAtTheEnd) {
  engine::World world(testing_support::Quiet());
  int explosions = 0;
  const engine::Prefab& blast =
      world.resources().Register("Test/Blast", [&](engine::GameObject&) { ++explosions; });
  vendle::MenuDynamite* dynamite = nullptr;
  engine::Transform* wick = nullptr;
  engine::ParticleSystem* fire = nullptr;
  world.Build([&] {
    engine::GameObject& stick = world.CreateObject("Dynamite");
    wick = &world.CreateObject("Wick", &stick.transform()).transform();
    fire = &wick->gameObject().AddComponent<engine::ParticleSystem>();
    // Off, so a playing flame shows that the dynamite lit it.
    fire->playOnAwake = false;
    dynamite = &stick.AddComponent<vendle::MenuDynamite>();
    dynamite->wick = wick;
    dynamite->fire = fire;
    dynamite->explosionPrefab = &blast;
  });
  // A quarter is exact in binary, so 40 frames add up to 10 s without rounding and the last frame
  // can be named.
  constexpr float kFrame = 0.25f;
  for (int frame = 0; frame < 20; ++frame) world.Tick(kFrame);  // 5 s
  // Five of ten seconds: half the wick is left.
  EXPECT_NEAR(wick->localScale().y, 0.5f, 1e-4f);
  EXPECT_TRUE(fire->isPlaying());
  EXPECT_EQ(explosions, 0);
  for (int frame = 0; frame < 19; ++frame) world.Tick(kFrame);  // 9.75 s
  EXPECT_EQ(explosions, 0);
  world.Tick(kFrame);  // 10 s: the first frame at the burn time
  EXPECT_EQ(explosions, 1);
  for (int frame = 0; frame < 8; ++frame) world.Tick(kFrame);
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(world.Find("Dynamite"), nullptr);  // gone half a second later
}

}  // namespace
