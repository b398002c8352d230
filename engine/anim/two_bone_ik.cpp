/*
 * Solves a two-bone chain analytically in world space. Solve measures the bone lengths from the
 * current pose, finds where the middle joint must lie for the end to meet the target, and turns
 * both joints by the weighted difference. An active driver calls it after sampling; otherwise
 * LateUpdate does.
 */
#include "engine/anim/two_bone_ik.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;

// Signed angle in degrees that turns `from` onto `to`; 0 when either is zero.
float SignedAngle(Vec2 from, Vec2 to) {
  return std::atan2(Cross(from, to), Dot(from, to)) * kRad2Deg;
}

bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Transform* TwoBoneIK::EffectorTarget() const {
  if (target) return target.get();
  return transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

void TwoBoneIK::LateUpdate() {
  if (!driver_ || !driver_->isActiveAndEnabled()) Solve();
}

void TwoBoneIK::Solve() {
  Transform* endBone = end.get();
  Transform* midBone = middle ? middle.get() : (endBone ? endBone->parent() : nullptr);
  Transform* rootBone = root ? root.get() : (midBone ? midBone->parent() : nullptr);
  Transform* goal = EffectorTarget();
  if (!endBone || !midBone || !rootBone || !goal) return;

  const Vec2 r = rootBone->position().xy();
  const Vec2 m = midBone->position().xy();
  const Vec2 e = endBone->position().xy();
  const Vec2 t = goal->position().xy();
  if (!IsFinite(r) || !IsFinite(m) || !IsFinite(e) || !IsFinite(t)) return;

  const float upper = Distance(r, m);
  const float lower = Distance(m, e);
  if (upper + lower < kTiny) return;

  // Aim along root→target; a target on the root keeps the chain's present direction.
  Vec2 toTarget = t - r;
  float reach = toTarget.Length();
  Vec2 direction = reach > kTiny ? toTarget / reach : (e - r).Normalized();
  // A unit vector has a squared length of 1, so a value under 0.5 means no direction was found.
  if (direction.SqrLength() < 0.5f) direction = (m - r).Normalized();
  if (direction.SqrLength() < 0.5f) direction = {1, 0};

  // Out of reach the chain lies straight towards the target; too close it folds.
  reach = math::Clamp(reach, std::fabs(upper - lower), upper + lower);
  float bend = 0;
  if (upper > kTiny && reach > kTiny) {
    // Law of cosines for the angle at the root: lengths 3 and 4 with a reach of 5 give a cosine of
    // 0.6 and a bend of about 53 degrees.
    float cosine = (upper * upper + reach * reach - lower * lower) / (2 * upper * reach);
    bend = std::acos(math::Clamp(cosine, -1, 1)) * kRad2Deg;
  }
  const Vec2 goalPoint = r + direction * reach;
  const Vec2 newMiddle = r + Rotate(direction, flip ? -bend : bend) * upper;

  const float rootTurn = upper > kTiny ? SignedAngle(m - r, newMiddle - r) : 0.0f;
  // Turning the root carries the end along, so the middle's turn is measured from there.
  const Vec2 endAfterRoot = r + Rotate(e - r, rootTurn);
  const float middleTurn =
      lower > kTiny ? SignedAngle(endAfterRoot - newMiddle, goalPoint - newMiddle) : 0.0f;

  const float w = math::Clamp01(weight);
  // Read before the root turns, because that can change the middle's world rotation; the middle's
  // own turn therefore includes rootTurn.
  const float middleRotation = midBone->rotation();
  rootBone->SetRotation(rootBone->rotation() + rootTurn * w);
  midBone->SetRotation(middleRotation + (rootTurn + middleTurn) * w);
}

}  // namespace engine
