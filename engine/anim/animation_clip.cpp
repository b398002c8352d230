/*
 * Builds keyframe clips and samples them. Rotate and Move spread plain values evenly over the
 * clip, then pass them to RotateAt and MoveAt, which sort the keys and store them per bone. For
 * playback, ClipTime first maps the running time into the clip, and the sample functions then
 * blend the two keys around it. Sampling relies on sorted keys, so curves filled in by other means
 * must be in time order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so keys with equal times keep the order they were given in.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The two keys around `time` and the fraction between them. Looping clips close the gap from
// the last key to the first across the clip's end.
template <class Key>
struct Segment {
  const Key* from;
  const Key* to;
  float fraction;
};

// Needs at least one key; the sample functions check this before calling.
template <class Key>
Segment<Key> FindSegment(const std::vector<Key>& keys, float time, float length, bool loop) {
  const Key& first = keys.front();
  const Key& last = keys.back();
  // With length 1 and keys at 0.2 and 0.8, the gap is 0.4. Time 0.9 is 0.1 into it, giving 0.25;
  // time 0.1 is 0.3 into it, giving 0.75.
  auto acrossEnd = [&]() -> Segment<Key> {
    float gap = first.time + length - last.time;
    float into = time >= last.time ? time - last.time : time + length - last.time;
    return {&last, &first, gap > 1e-6f ? into / gap : 0.0f};
  };
  // Outside its keys, a clip that does not loop holds the nearest one.
  if (time < first.time) return loop ? acrossEnd() : Segment<Key>{&first, &first, 0};
  if (time >= last.time) return loop ? acrossEnd() : Segment<Key>{&last, &last, 0};
  // The checks above leave a time from the first key up to but not including the last, so a later
  // key exists and so does the one before it.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  const Key& to = *after;
  const Key& from = *(after - 1);
  float span = to.time - from.time;
  return {&from, &to, span > 1e-6f ? (time - from.time) / span : 0.0f};
}

}  // namespace

AnimationClip AnimationClip::Looping(std::string name, float length) {
  return AnimationClip{std::move(name), length, true, {}};
}

AnimationClip AnimationClip::Once(std::string name, float length) {
  return AnimationClip{std::move(name), length, false, {}};
}

AnimationClip::BoneCurve& AnimationClip::CurveFor(const std::string& bone) {
  for (BoneCurve& curve : curves) {
    if (curve.bone == bone) return curve;
  }
  curves.push_back({bone, {}, {}});
  return curves.back();
}

// Both ends are included: five values over 2 seconds fall at 0, 0.5, 1, 1.5 and 2. A single value
// stays at 0, and the loop never divides by zero. In a looping clip the last value lands on the
// end, so it should equal the first to avoid a jump.
std::vector<float> AnimationClip::SpreadTimes(size_t count) const {
  std::vector<float> times(count, 0.0f);
  for (size_t i = 1; i < count; ++i) {
    times[i] = length * static_cast<float>(i) / static_cast<float>(count - 1);
  }
  return times;
}

AnimationClip& AnimationClip::Rotate(const std::string& bone, const std::vector<float>& degrees) {
  std::vector<float> times = SpreadTimes(degrees.size());
  std::vector<RotationKey> keys;
  for (size_t i = 0; i < degrees.size(); ++i) keys.push_back({times[i], degrees[i]});
  return RotateAt(bone, std::move(keys));
}

// Replaces any rotation keys the bone already had and leaves its position keys alone.
AnimationClip& AnimationClip::RotateAt(const std::string& bone, std::vector<RotationKey> keys) {
  SortByTime(keys);
  CurveFor(bone).rotation = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Move(const std::string& bone, const std::vector<Vec2>& positions) {
  std::vector<float> times = SpreadTimes(positions.size());
  std::vector<PositionKey> keys;
  for (size_t i = 0; i < positions.size(); ++i) keys.push_back({times[i], positions[i]});
  return MoveAt(bone, std::move(keys));
}

AnimationClip& AnimationClip::MoveAt(const std::string& bone, std::vector<PositionKey> keys) {
  SortByTime(keys);
  CurveFor(bone).position = std::move(keys);
  return *this;
}

// With length 2, a looping clip maps 5 to 1 and -0.5 to 1.5. A length that is not positive, or a
// time that is not finite, gives 0.
float AnimationClip::ClipTime(float playingTime) const {
  if (!(length > 0) || !std::isfinite(playingTime)) return 0;
  if (!loop) return math::Clamp(playingTime, 0, length);
  float wrapped = std::fmod(playingTime, length);
  if (wrapped < 0) wrapped += length;
  // Adding the length to a tiny negative remainder can round to the length itself, which belongs
  // at the start.
  return wrapped < length ? wrapped : 0.0f;
}

// A bone without rotation keys keeps the caller's fallback, so a clip may animate position alone.
float AnimationClip::SampleRotation(const BoneCurve& curve, float clipTime, float fallback) const {
  if (curve.rotation.empty()) return fallback;
  auto segment = FindSegment(curve.rotation, clipTime, length, loop);
  return math::LerpAngle(segment.from->degrees, segment.to->degrees, segment.fraction);
}

Vec2 AnimationClip::SamplePosition(const BoneCurve& curve, float clipTime, Vec2 fallback) const {
  if (curve.position.empty()) return fallback;
  auto segment = FindSegment(curve.position, clipTime, length, loop);
  return math::Lerp(segment.from->position, segment.to->position, segment.fraction);
}

}  // namespace engine
