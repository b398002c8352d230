#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Keyframed local rotations (degrees) and local positions of bones, addressed by a path of
/// object names relative to the animated object ("Torso/LArm/LForearm"; "" is the object
/// itself). Plain data: one clip may be shared by many animators.
///
///   AnimationClip walk = AnimationClip::Looping("Walk", 1.0f)
///       .Rotate("Hips/LThigh", {28, 0, -28, 0, 28})   // keys spread evenly over the length
///       .RotateAt("Hips/LThigh/LShin", {{0, 4}, {0.25f, 40}, {1, 4}});
struct AnimationClip {
  struct RotationKey {
    float time;
    float degrees;
  };
  struct PositionKey {
    float time;
    Vec2 position;
  };
  struct BoneCurve {
    std::string bone;
    std::vector<RotationKey> rotation;  // empty: the clip leaves the rotation alone
    std::vector<PositionKey> position;  // empty: the clip leaves the position alone
  };

  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<BoneCurve> curves;

  static AnimationClip Looping(std::string name, float length);
  static AnimationClip Once(std::string name, float length);

  /// Rotation keys spread evenly from time 0 to the clip's length (both ends included; one
  /// value holds all the time). A loop should repeat its first value at the end.
  AnimationClip& Rotate(const std::string& bone, const std::vector<float>& degrees);
  AnimationClip& RotateAt(const std::string& bone, std::vector<RotationKey> keys);
  /// Local positions, spread evenly like Rotate.
  AnimationClip& Move(const std::string& bone, const std::vector<Vec2>& positions);
  AnimationClip& MoveAt(const std::string& bone, std::vector<PositionKey> keys);

  /// Clip time for a playing time: wrapped into 0..length when looping, else clamped.
  float ClipTime(float playingTime) const;
  /// Samples at a clip time (see ClipTime): linear between keys, angles along the shorter
  /// way. A looping clip blends from its last key back to its first; a clip that does not
  /// loop holds its first and last keys. Empty key lists give `fallback`.
  float SampleRotation(const BoneCurve& curve, float clipTime, float fallback) const;
  Vec2 SamplePosition(const BoneCurve& curve, float clipTime, Vec2 fallback) const;

 private:
  BoneCurve& CurveFor(const std::string& bone);
  std::vector<float> SpreadTimes(size_t count) const;
};

}  // namespace engine
