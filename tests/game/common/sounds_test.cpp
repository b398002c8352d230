#include "game/common/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/synth.h"

namespace vendle {
namespace {

// The last moment the sound is still above a whisper.
float AudibleUntil(const engine::SoundBuffer& sound) {
  for (size_t i = sound.samples.size(); i-- > 0;) {
    if (std::fabs(sound.samples[i]) > 0.02f) return static_cast<float>(i + 1) / engine::kSampleRate;
  }
  return 0;
}

TEST(Sounds, EachIsHeardForItsLengthAndNeverClips) {
  std::set<std::string_view> names;
  for (size_t index = 0; index < kSoundCount; ++index) {
    const Sound sound = static_cast<Sound>(index);
    SCOPED_TRACE(std::string(SoundName(sound)));
    names.insert(SoundName(sound));
    engine::SoundBuffer buffer = Synthesize(sound);
    EXPECT_NEAR(buffer.seconds(), SoundSeconds(sound), 1.0f / engine::kSampleRate);
    EXPECT_LE(SoundSeconds(sound), 1.5f) << "short";
    EXPECT_NEAR(buffer.Peak(), kSoundPeak, 1e-4f) << "below full scale: no clipping";
    EXPECT_GT(buffer.Rms(), 0.03f) << "not silent";
    // It sounds through most of its length and has died away by its end.
    EXPECT_GT(AudibleUntil(buffer), 0.5f * buffer.seconds()) << AudibleUntil(buffer);
    EXPECT_LT(std::fabs(buffer.samples.back()), 0.02f);
    for (float sample : buffer.samples) ASSERT_TRUE(std::isfinite(sample));
  }
  EXPECT_EQ(names.size(), kSoundCount) << "every sound has a name of its own";
}

TEST(Sounds, TheSameSoundIsMadeAlikeEveryTime) {
  EXPECT_EQ(Synthesize(Sound::kExplosion).samples, Synthesize(Sound::kExplosion).samples);
  EXPECT_NE(Synthesize(Sound::kGunshot).samples, Synthesize(Sound::kBulletHit).samples);
}

TEST(Synth, AnEnvelopeRisesFallsAndEndsAtZero) {
  engine::synth::Envelope envelope{0.01f, 0.1f, 4};
  EXPECT_FLOAT_EQ(envelope.Gain(0), 0);
  EXPECT_FLOAT_EQ(envelope.Gain(0.005f), 0.5f);
  EXPECT_FLOAT_EQ(envelope.Gain(0.01f), 1);
  EXPECT_GT(envelope.Gain(0.03f), envelope.Gain(0.06f));
  EXPECT_NEAR(envelope.Gain(0.11f), 0, 1e-6f);
  EXPECT_FLOAT_EQ(envelope.Gain(0.2f), 0);
}

}  // namespace
}  // namespace vendle
