#pragma once

#include <cstdint>

#include "engine/audio/sound_buffer.h"

/// Building sounds out of noise and tones: every layer is added onto a buffer of a given
/// length, shaped by an envelope; a sound is a few layers, then normalised.
namespace engine::synth {

/// Loudness over a layer's time: up to 1 in `attack` seconds, then down to 0 over `decay`
/// seconds along an exponential curve of `curve` (1 is a straight line, larger falls faster).
struct Envelope {
  float attack = 0.002f;
  float decay = 0.2f;
  float curve = 4;

  float Gain(float seconds) const;
  float length() const { return attack + decay; }
};

enum class Wave { kSine, kSquare, kTriangle };

/// A silent buffer of the given length.
SoundBuffer Silence(float seconds);
/// White noise through a one-pole low-pass at `cutoffHz` (its cut-off sliding to `endCutoffHz`
/// over the layer), from `start` seconds on. The same seed gives the same noise.
void AddNoise(SoundBuffer& sound, float start, float amplitude, const Envelope& envelope,
              float cutoffHz, float endCutoffHz, uint32_t seed);
/// A tone sliding from `fromHz` to `toHz` (exponentially) over the envelope, from `start` on.
void AddSweep(SoundBuffer& sound, float start, float amplitude, const Envelope& envelope,
              float fromHz, float toHz, Wave wave = Wave::kSine);
/// Scales the buffer so that its peak is `peak`.
void Normalize(SoundBuffer& sound, float peak);

}  // namespace engine::synth
