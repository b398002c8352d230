#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Rigidbody2D;

/// Pushes the body on its object in every fixed step while enabled.
class ConstantForce2D : public Component {
 public:
  /// World space.
  Vec2 force;
  /// The body's own axes.
  Vec2 relativeForce;
  float torque = 0;

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Ref<Rigidbody2D> body_;
};

}  // namespace engine
