/*
 * Limits how loud each new voice may be, so that the summed block peaks stay under a ceiling. A
 * sound is first reduced to one peak per block; Start then compares those peaks with what Busy
 * reports for the voices already stored, and stores the new voice at its reduced gains. Later
 * calls therefore measure against what was granted, not what was asked. Voices that are over at
 * `now` are dropped for good, so calls should come with times that don't go backwards.
 */
#include "engine/audio/headroom.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakEnvelope PeakEnvelope::Of(const SoundBuffer& sound) {
  const size_t block = static_cast<size_t>(kBlockSeconds * kSampleRate);
  PeakEnvelope envelope;
  for (size_t first = 0; first < sound.samples.size(); first += block) {
    float peak = 0;
    size_t end = std::min(first + block, sound.samples.size());
    for (size_t i = first; i < end; ++i) peak = std::max(peak, std::fabs(sound.samples[i]));
    envelope.blocks.push_back(peak);
  }
  return envelope;
}

// A span of one block's length that starts between two blocks touches both.
float PeakEnvelope::Around(double from) const {
  double index = std::floor(from / kBlockSeconds);
  float peak = 0;
  // With 0.01 s blocks, 0.015 gives index 1 and looks at blocks 1 and 2. Indexes outside the sound
  // add nothing.
  for (double i : {index, index + 1}) {
    if (i >= 0 && i < static_cast<double>(blocks.size())) {
      peak = std::max(peak, blocks[static_cast<size_t>(i)]);
    }
  }
  return peak;
}

Vec2 Headroom::Busy(double at) const {
  Vec2 busy;
  for (const Voice& voice : voices_) {
    float peak = voice.envelope.Around(at - voice.start);
    busy += voice.gains * peak;
  }
  return busy;
}

float Headroom::Start(const PeakEnvelope& envelope, Vec2 gains, double now) {
  std::erase_if(voices_, [&](const Voice& voice) {
    return voice.start + voice.envelope.seconds() <= now;
  });
  float share = 1;
  for (size_t block = 0; block < envelope.blocks.size(); ++block) {
    double at = now + static_cast<double>(block) * PeakEnvelope::kBlockSeconds;
    Vec2 busy = Busy(at);
    float peak = envelope.Around(static_cast<double>(block) * PeakEnvelope::kBlockSeconds);
    for (auto [room, gain] : {std::pair{kCeiling - busy.x, gains.x}, std::pair{kCeiling - busy.y, gains.y}}) {
      // One share serves both sides and the whole length, so the tightest block decides: room 0.4
      // for a peak of 0.8 gives 0.5. A silent block or side sets no limit and would divide by
      // zero.
      if (gain * peak > 0) share = std::min(share, std::max(room, 0.0f) / (gain * peak));
    }
  }
  voices_.push_back({envelope, gains * share, now});
  return share;
}

int Headroom::playing(double now) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    return voice.start + voice.envelope.seconds() > now;
  }));
}

}  // namespace engine
