/*
 * Measures a sound's level as its largest magnitude or its root mean square; an empty buffer gives
 * 0 for both.
 */
#include "engine/audio/sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SoundBuffer::Peak() const {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

float SoundBuffer::Rms() const {
  if (samples.empty()) return 0;
  // Summed in double, so small squares aren't lost against a large running total.
  double sum = 0;
  for (float sample : samples) sum += static_cast<double>(sample) * sample;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
