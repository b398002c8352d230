#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
class RelativeJoint2D;
class Collider2D;
}  // namespace engine

namespace vendle {

/// A figure's hand: its body, the joint that holds what it grabs, and what touches it.
class Hand final : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rigidbody2d;
  /// Disabled while the hand is empty.
  engine::Ref<engine::RelativeJoint2D> relativeJoint2d;
  /// Colliders in the hand's trigger area, in arrival order (repeats allowed).
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  /// The density of the hand's own collider while it holds nothing (0 until it first holds).
  float ownDensity = 0;

  /// The body this hand holds, or nullptr.
  engine::Rigidbody2D* held() const;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace vendle
