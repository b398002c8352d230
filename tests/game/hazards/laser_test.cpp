/*
 * A laser is placed in a running host session, with or without a block above it, and its line is
 * compared with the ray it casts. The hit is expected even when the laser is off, while the line
 * is drawn only when it is on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/prefabs/hazards.h"
#include "engine/render/sprite_renderer.h"
#include "game/hazards/level_laser.h"
#include "tests/game/hazards/hazard_yard.h"

namespace {

using testing_support::HazardYard;
using testing_support::MechanismSession;
using vendle::LevelLaser;

// Ten units from the origin, where the figures stand, so the beam does not meet them.
constexpr engine::Vec2 kLaserAt{10, 0};

TEST(LaserBeam, TheLineRunsFromTheEmitterToWhatItHitsAndShowsOnlyWhileOn) {
  struct Case {
    const char* name;
    bool roof;
    bool active;
  };
  const Case cases[] = {
      {"on under a roof", true, true},
      {"on under the open sky", false, true},
      {"off under a roof: still cast", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HazardYard yard([&](engine::World& world) {
      HazardYard::Place(world, content::kLaserPrefab, kLaserAt)
          .GetComponent<LevelLaser>()
          ->active = c.active;
      if (c.roof) content::StaticBlock(world, "Roof", {kLaserAt.x, 5}, {2, 1}, {});
    });
    ASSERT_TRUE(yard.ready);
    LevelLaser& laser = *MechanismSession::Find<LevelLaser>(*yard.host);
    const engine::LineRenderer& line = *laser.line;
    engine::Vec3 from = laser.point->position();
    EXPECT_EQ(line.enabled(), c.active);
    EXPECT_EQ(static_cast<bool>(laser.hit), c.roof);
    EXPECT_EQ(line.positions[0], from);
    // The roof is centred at 5 and 1 high, so its underside is at 4.5. With nothing hit, the line
    // ends 1000 units above the emitter.
    engine::Vec3 end = c.roof ? engine::Vec3{kLaserAt.x, 4.5f, 0} : from + engine::Vec3{0, 1000, 0};
    EXPECT_NEAR(line.positions[1].x, end.x, 1e-3f);
    EXPECT_NEAR(line.positions[1].y, end.y, 1e-2f);
    EXPECT_EQ(line.positions[1].z, end.z);
  }
}

}  // namespace
