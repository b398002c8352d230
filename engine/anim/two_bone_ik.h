#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

/// Turns a root and a middle bone so that the end bone's origin reaches the effector target.
/// The solve is in world space, so it works on mirrored chains too.
///
/// Ordering: an Animator above the solver drives it right after sampling its clips, so the IK
/// always overrides the clip pose of the same frame. A solver with no Animator above it
/// solves itself in LateUpdate.
class TwoBoneIK final : public Component {
 public:
  /// The chain. `middle` and `root` may be left empty: they default to the end bone's parent
  /// and grandparent.
  Ref<Transform> root;
  Ref<Transform> middle;
  Ref<Transform> end;
  /// The point to reach; empty means the first child of this solver's object.
  Ref<Transform> target;
  /// Bend direction. False: the middle joint lies counter-clockwise of the line from the root
  /// to the target (a leg reaching down bends its knee towards +x); true: clockwise.
  bool flip = false;
  /// 0 leaves the incoming pose, 1 applies the full solve.
  float weight = 1;

  /// Solves once now. Does nothing without a complete chain, a target, or with a
  /// non-finite target position.
  void Solve();

  void LateUpdate() override;

 private:
  friend class Animator;
  Transform* EffectorTarget() const;
  Ref<Component> driver_;  // the Animator that solves this chain after its own sampling
};

}  // namespace engine
