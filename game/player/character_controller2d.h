#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
}  // namespace engine

namespace vendle {

/// An event list whose listeners take one boolean.
class BoolEvent {
 public:
  void Add(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  void Invoke(bool value) const {
    for (const auto& listener : listeners_) listener(value);
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(bool)>> listeners_;
};

/// Moves a figure's main body sideways over the ground with a smoothed velocity.
class CharacterController2D final : public engine::Component {
 public:
  /// Probe circles around the ground and ceiling check points.
  static constexpr float kGroundedRadius = 0.2f;
  static constexpr float kCeilingRadius = 0.2f;

  /// Seconds the horizontal velocity takes to settle on its target.
  float m_MovementSmoothing = 0.05f;
  /// Share of the move kept under a low ceiling.
  float m_CrouchSpeed = 0.36f;
  /// Whether the figure can be steered in the air.
  bool m_AirControl = false;
  uint32_t m_WhatIsGround = 0;
  engine::Ref<engine::Transform> m_GroundCheck;
  engine::Ref<engine::Transform> m_CeilingCheck;
  /// Switched off while crouching; may be empty.
  engine::Ref<engine::Collider2D> m_CrouchDisableCollider;
  bool m_Grounded = false;
  engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
  engine::Vec3 m_Velocity;
  engine::EventList OnLandEvent;
  BoolEvent OnCrouchEvent;
  bool m_wasCrouching = false;

  /// Drives the body towards `move` × 10 units per second (crouch and jump are not used).
  void Move(float move, bool crouch, bool jump);

  void Awake() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Collider2D*> overlaps_;  // reused by the probes every step
};

}  // namespace vendle
