#pragma once

#include <vector>

#include "engine/audio/sound_buffer.h"
#include "engine/core/math.h"

namespace engine {

/// The loudest a sound gets in each short block of its length: an upper bound of what it
/// adds to a mix at any moment.
struct PeakEnvelope {
  static constexpr double kBlockSeconds = 0.01;
  std::vector<float> blocks;

  static PeakEnvelope Of(const SoundBuffer& sound);
  double seconds() const { return static_cast<double>(blocks.size()) * kBlockSeconds; }
  /// The largest block peak over [from, from + kBlockSeconds); 0 outside the sound.
  float Around(double from) const;
};

/// Keeps the mix under full scale: it remembers the voices still playing, and a new voice
/// is turned down just enough that, at every moment of its length, the peaks of everything
/// playing on either side add up to no more than `kCeiling`. Peaks add up to more than the
/// samples can, so the mix never clips, and a sound alone plays as loud as asked.
class Headroom {
 public:
  static constexpr float kCeiling = 0.98f;

  /// Starts a voice of `envelope` at time `now` (seconds) with `gains` (left, right) and
  /// returns the share (0..1) of those gains it may play at.
  float Start(const PeakEnvelope& envelope, Vec2 gains, double now);
  /// Voices started and not yet over at `now`.
  int playing(double now) const;

 private:
  struct Voice {
    PeakEnvelope envelope;
    Vec2 gains;
    double start;
  };
  /// What the other voices may add on each side over [at, at + block).
  Vec2 Busy(double at) const;
  std::vector<Voice> voices_;
};

}  // namespace engine
