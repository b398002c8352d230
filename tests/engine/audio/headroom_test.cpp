#include "engine/audio/headroom.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A tenth of a second of a steady tone peaking at 0.8.
SoundBuffer Tone() {
  return SoundBuffer{std::vector<float>(kSampleRate / 10, 0.8f)};
}

TEST(Headroom, ASoundAlonePlaysAsAskedAndOneOnTopOfItOnlyAsFarAsTheRoomLeft) {
  const PeakEnvelope tone = PeakEnvelope::Of(Tone());
  struct Case {
    const char* what;
    Vec2 first;    // gains of a voice started at 0
    Vec2 second;   // gains of one started at `at`
    double at;
    float share;   // of the second's gains
  };
  const float room = (Headroom::kCeiling - 0.8f) / 0.8f;
  const std::vector<Case> cases = {
      {"on the same side at once", {1, 0}, {1, 0}, 0, room},
      {"half as loud each", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 1},
      {"on the other side", {1, 0}, {0, 1}, 0, 1},
      {"during the first", {1, 0}, {1, 0}, 0.05, room},
      {"after the first", {1, 0}, {1, 0}, 0.12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headroom headroom;
    EXPECT_FLOAT_EQ(headroom.Start(tone, c.first, 0), 1);
    EXPECT_NEAR(headroom.Start(tone, c.second, c.at), c.share, 1e-5f);
  }
}

TEST(Headroom, VoicesThatHaveEndedAreForgotten) {
  const PeakEnvelope tone = PeakEnvelope::Of(Tone());
  Headroom headroom;
  for (int i = 0; i < 5; ++i) headroom.Start(tone, {0.1f, 0.1f}, 0);
  EXPECT_EQ(headroom.playing(0.05), 5);
  EXPECT_EQ(headroom.playing(0.2), 0);
  EXPECT_FLOAT_EQ(headroom.Start(tone, {1, 1}, 0.2), 1);
  EXPECT_EQ(headroom.playing(0.2), 1);
}

}  // namespace
}  // namespace engine
