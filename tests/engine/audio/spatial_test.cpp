/*
 * Checks how the distance between a source and the camera becomes volume and pan, how pan becomes
 * a left and a right gain, and what Audio does when no device opens. The first two tests are
 * tables over free functions and share no state. The third builds a World and needs the driver
 * variable set before Open is called.
 */
#include "engine/audio/spatial.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

TEST(SoundPlacement, FadesWithDistanceAndPansToItsSide) {
  struct Case {
    Vec2 source;
    float volume;
    float pan;
  };
  // The camera is off the origin, so a formula that forgot to subtract it would fail. The source
  // at x = 32 is 22 units away: (40 - 22) / 36 = 0.5, squared 0.25, and 22 / 16 is held to a pan
  // of 1.
  const Vec2 camera{10, 5};
  // Full up to 4 units, silent from 40 on, a squared fall between; all the way to a side at 16.
  for (Case c : {Case{{10, 5}, 1, 0}, Case{{13, 5}, 1, 0.1875f}, Case{{10, 9}, 1, 0},
                 Case{{32, 5}, 0.25f, 1}, Case{{-12, 5}, 0.25f, -1}, Case{{10, -17}, 0.25f, 0},
                 Case{{2, 5}, 0.7901f, -0.5f}, Case{{50, 5}, 0, 1}, Case{{10, 500}, 0, 0}}) {
    Placement placement = PlaceSound(c.source, camera);
    EXPECT_NEAR(placement.volume, c.volume, 1e-3f) << c.source.x << ", " << c.source.y;
    EXPECT_NEAR(placement.pan, c.pan, 1e-4f) << c.source.x << ", " << c.source.y;
  }
}

TEST(SoundPlacement, PansAtEqualPower) {
  struct Case {
    float pan;
    float left;
    float right;
  };
  // Pan runs over a quarter circle: -0.5 is 22.5 degrees, with cosine 0.9239 and sine 0.3827. A
  // pan of 3 is held to 1.
  for (Case c : {Case{-1, 1, 0}, Case{0, 0.7071f, 0.7071f}, Case{1, 0, 1}, Case{3, 0, 1},
                 Case{-0.5f, 0.9239f, 0.3827f}}) {
    Vec2 gains = PanGains(c.pan);
    EXPECT_NEAR(gains.x, c.left, 1e-4f) << c.pan;
    EXPECT_NEAR(gains.y, c.right, 1e-4f) << c.pan;
    EXPECT_NEAR(gains.x * gains.x + gains.y * gains.y, 1, 1e-5f) << "equal power";
  }
}

TEST(Audio, WithoutADeviceItIsSilentAndSaysSoOnce) {
  // A driver that does not exist stands for a machine without sound.
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  World world(testing_support::Quiet());
  Audio& audio = world.Get<Audio>();
  EXPECT_EQ(audio.Add(SoundBuffer{std::vector<float>(100, 0.5f)}), 0);
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.Open()) << "a second try changes nothing";
  audio.Play(0, 0.5f, 0.3f);
  audio.Play(7, 1, 0);  // no such sound
  // The play of sound 0 counts though nothing is heard; the unknown id 7 does not.
  EXPECT_EQ(audio.played(), 1);
  int lines = 0;
  for (const LogLine& line : world.log().lines()) {
    lines += line.text.find("the game runs silent") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
