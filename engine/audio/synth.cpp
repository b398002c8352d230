/*
 * Builds sounds by adding enveloped noise and tone layers into a buffer whose length Silence fixes
 * at the start. Each layer turns its start and envelope into a range of samples, cut at the
 * buffer's end, and adds to what is there, so layers may overlap in any order. Normalize comes
 * last, because layers added after it would change the peak again.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float Shape(Wave wave, float phase) {
  switch (wave) {
    case Wave::kSquare: return std::sin(phase) >= 0 ? 1.0f : -1.0f;
    // asin of the sine runs straight between -pi/2 and pi/2; the factor 2/pi stretches that to
    // -1..1.
    case Wave::kTriangle: return 2 / std::numbers::pi_v<float> * std::asin(std::sin(phase));
    case Wave::kSine: break;
  }
  return std::sin(phase);
}

// The span of samples a layer from `start` with `envelope` covers inside the buffer.
struct Span {
  size_t first = 0;
  size_t count = 0;
};

Span SpanOf(const SoundBuffer& sound, float start, const Envelope& envelope) {
  size_t first = static_cast<size_t>(std::max(0.0f, start) * kSampleRate);
  size_t wanted = static_cast<size_t>(envelope.length() * kSampleRate);
  // Returns before the subtraction below, which is unsigned and would wrap to a huge count for a
  // start past the end.
  if (first >= sound.samples.size()) return {first, 0};
  return {first, std::min(wanted, sound.samples.size() - first)};
}

}  // namespace

float Envelope::Gain(float seconds) const {
  if (seconds < 0) return 0;
  if (seconds < attack) return seconds / attack;
  float t = (seconds - attack) / decay;
  if (t >= 1) return 0;
  // An exponential fall that reaches exactly 0 at the end.
  float end = std::exp(-curve);
  // Subtracting `end` and dividing by 1 - end pins the curve to 1 at t = 0 and 0 at t = 1. With
  // curve 4, halfway through the decay gives about 0.12.
  return (std::exp(-curve * t) - end) / (1 - end);
}

SoundBuffer Silence(float seconds) {
  SoundBuffer sound;
  sound.samples.assign(static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate), 0.0f);
  return sound;
}

void AddNoise(SoundBuffer& sound, float start, float amplitude, const Envelope& envelope,
              float cutoffHz, float endCutoffHz, uint32_t seed) {
  const Span span = SpanOf(sound, start, envelope);
  // Xorshift never leaves a state of 0, so seed 0 is replaced by 1.
  uint32_t state = seed ? seed : 1;
  float filtered = 0;
  for (size_t i = 0; i < span.count; ++i) {
    // xorshift32: cheap noise that is the same on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    float white = static_cast<float>(state) / 2147483648.0f - 1;
    float t = static_cast<float>(i) / kSampleRate;
    float progress = static_cast<float>(i) / static_cast<float>(std::max<size_t>(span.count, 1));
    // Slides by equal ratios: from 8000 to 2000 Hz, the halfway point is 4000. Both cut-offs must
    // be above 0.
    float cutoff = cutoffHz * std::pow(endCutoffHz / cutoffHz, progress);
    float alpha = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
    filtered += alpha * (white - filtered);
    sound.samples[span.first + i] += amplitude * envelope.Gain(t) * filtered;
  }
}

void AddSweep(SoundBuffer& sound, float start, float amplitude, const Envelope& envelope,
              float fromHz, float toHz, Wave wave) {
  const Span span = SpanOf(sound, start, envelope);
  float phase = 0;
  for (size_t i = 0; i < span.count; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float progress = static_cast<float>(i) / static_cast<float>(std::max<size_t>(span.count, 1));
    float frequency = fromHz * std::pow(toHz / fromHz, progress);
    // The phase is accumulated rather than computed from the time, so a changing frequency causes
    // no jumps in the wave. Wrapping it keeps float precision on long layers.
    phase = std::fmod(phase + kTwoPi * frequency / kSampleRate, kTwoPi);
    sound.samples[span.first + i] += amplitude * envelope.Gain(t) * Shape(wave, phase);
  }
}

void Normalize(SoundBuffer& sound, float peak) {
  float current = sound.Peak();
  // A silent buffer has no peak to scale from and stays as it is.
  if (current <= 0) return;
  for (float& sample : sound.samples) sample *= peak / current;
}

}  // namespace engine::synth
