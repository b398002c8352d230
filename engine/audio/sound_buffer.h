#pragma once

#include <vector>

namespace engine {

/// Samples a second of every sound the game makes.
inline constexpr int kSampleRate = 44100;

/// One sound as mono samples in -1..1 at kSampleRate.
struct SoundBuffer {
  std::vector<float> samples;

  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
  /// The largest magnitude of any sample.
  float Peak() const;
  /// The root mean square level.
  float Rms() const;
};

}  // namespace engine
