/*
 * Every sound is synthesized and its samples are measured directly, without an audio device:
 * length, peak, loudness, how long it stays audible and whether it repeats exactly. A second part
 * mixes overlapping sounds by hand, using the share Headroom grants each one as it starts, and
 * checks the sum against the ceiling. The last test pins down the shape of a synth envelope at
 * chosen times.
 */
#include "game/common/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/headroom.h"
#include "engine/audio/spatial.h"
#include "engine/audio/synth.h"

namespace vendle {
namespace {

// The last moment the sound is still above a whisper.
float AudibleUntil(const engine::SoundBuffer& sound) {
  // Scans from the end. Testing before decrementing lets the unsigned index reach 0 without
  // wrapping, and an empty buffer falls straight through to 0.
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
    // One sample of tolerance, since a buffer can only hold a whole number of them.
    EXPECT_NEAR(buffer.seconds(), SoundSeconds(sound), 1.0f / engine::kSampleRate);
    EXPECT_LE(SoundSeconds(sound), 1.5f) << "short";
    EXPECT_NEAR(buffer.Peak(), kSoundPeak, 1e-4f) << "below full scale: no clipping";
    EXPECT_GT(buffer.Rms(), 0.03f) << "not silent";
    // It sounds through most of its length and has died away by its end.
    EXPECT_GT(AudibleUntil(buffer), 0.5f * buffer.seconds()) << AudibleUntil(buffer);
    EXPECT_LT(std::fabs(buffer.samples.back()), 0.02f);
    // Asserting stops at the first bad sample instead of reporting thousands.
    for (float sample : buffer.samples) ASSERT_TRUE(std::isfinite(sample));
  }
  // The set drops duplicates, so two sounds sharing a name would leave it short.
  EXPECT_EQ(names.size(), kSoundCount) << "every sound has a name of its own";
}

TEST(Sounds, TheSameSoundIsMadeAlikeEveryTime) {
  // Compared sample for sample, so any noise in the blast has to come out the same on each call.
  EXPECT_EQ(Synthesize(Sound::kExplosion).samples, Synthesize(Sound::kExplosion).samples);
  EXPECT_NE(Synthesize(Sound::kGunshot).samples, Synthesize(Sound::kBulletHit).samples);
}

// A blast that sets off the dynamite beside it while a fuse burns and limbs snap: the
// sounds are mixed as the headroom lets them, sample by sample, on both sides.
TEST(Sounds, AChainOfBlastsWithAFuseAndSnapsNeverClipsTheMix) {
  struct Event {
    Sound sound;
    double start;
    float volume;
    float pan;
  };
  const std::vector<Event> events = {
      {Sound::kFuse, 0, 0.8f, -0.2f},       {Sound::kFuse, 0.4, 0.8f, -0.2f},
      {Sound::kExplosion, 0.5, 0.8f, -0.3f}, {Sound::kExplosion, 0.5, 0.8f, -0.3f},
      {Sound::kExplosion, 0.55, 0.8f, -0.6f}, {Sound::kLimbSnap, 0.56, 0.8f, 0.1f},
      {Sound::kLimbSnap, 0.57, 0.8f, 0.1f},  {Sound::kGunshot, 0.6, 0.8f, 1},
  };
  // Long enough for the last start at 0.6 s plus the 1.5 s limit on a sound's length, 2.1 s in
  // all.
  const size_t length = static_cast<size_t>(2.5 * engine::kSampleRate);
  std::vector<float> left(length), right(length);
  engine::Headroom headroom;
  std::vector<float> shares;
  // The events are listed by start time, and each share depends on what was started before it, so
  // the order must be kept.
  for (const Event& event : events) {
    engine::SoundBuffer buffer = Synthesize(event.sound);
    engine::Vec2 gains = engine::PanGains(event.pan) * event.volume;
    float share = headroom.Start(engine::PeakEnvelope::Of(buffer), gains, event.start);
    shares.push_back(share);
    size_t offset = static_cast<size_t>(event.start * engine::kSampleRate);
    for (size_t i = 0; i < buffer.samples.size() && offset + i < length; ++i) {
      left[offset + i] += buffer.samples[i] * gains.x * share;
      right[offset + i] += buffer.samples[i] * gains.y * share;
    }
  }
  float peak = 0;
  for (size_t i = 0; i < length; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  EXPECT_LE(peak, engine::Headroom::kCeiling);
  EXPECT_GT(peak, 0.6f) << "louder than the first blast alone";
  EXPECT_FLOAT_EQ(shares[0], 1) << "a fuse alone plays as asked";
  EXPECT_GT(shares[2], 0.9f) << "the first blast is hardly turned down";
  // Both blasts share start, volume and pan, so their samples line up and would double the peak if
  // the second were not cut.
  EXPECT_LT(shares[3], 0.5f) << "its twin adds only what is left";
}

TEST(Synth, AnEnvelopeRisesFallsAndEndsAtZero) {
  // A rise of 0.01 s and a fall of 0.1 s: half gain at 0.005, full at 0.01, and zero from 0.11
  // onward.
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
