#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vendle {

class CharacterController2D;
class Gravity;

/// A zero-gravity zone: its `gravity` is on while at least one figure's main body is inside
/// its area, on every peer alike (each sees the same figures).
class GravityZone final : public engine::Component {
 public:
  engine::Ref<Gravity> gravity;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Ref<CharacterController2D>> figures_;
};

}  // namespace vendle
