/*
 * Moves a Rigidbody2D sideways from a signed input. FixedUpdate probes a circle for ground and
 * stores the result in m_Grounded, which Move then reads to decide whether the figure may be
 * steered. Both methods refill the same overlaps_ list, so its contents hold only until the next
 * probe. Awake has to cache the body first, because Move returns at once without one.
 */
#include "game/player/character_controller2d.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace vendle {

void CharacterController2D::Awake() {
  m_Rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void CharacterController2D::FixedUpdate() {
  bool wasGrounded = m_Grounded;
  m_Grounded = false;
  // With no check point m_Grounded stays false, so Move acts only if m_AirControl is set.
  if (!m_GroundCheck) return;
  world().Get<engine::Physics2D>().OverlapCircleAll(m_GroundCheck->position().xy(), kGroundedRadius,
                                                    m_WhatIsGround, overlaps_);
  for (engine::Collider2D* collider : overlaps_) {
    if (&collider->gameObject() == &gameObject()) continue;
    m_Grounded = true;
    if (!wasGrounded) OnLandEvent.Invoke();
  }
}

void CharacterController2D::Move(float move, bool crouch, bool /*jump*/) {
  engine::Rigidbody2D* body = m_Rigidbody2D.get();
  if (!body) return;
  // Anything of m_WhatIsGround within the ceiling circle keeps the figure crouched although the
  // caller asked it to stand.
  if (!crouch && m_CeilingCheck) {
    world().Get<engine::Physics2D>().OverlapCircleAll(m_CeilingCheck->position().xy(),
                                                      kCeilingRadius, m_WhatIsGround, overlaps_);
    crouch = !overlaps_.empty();
  }
  // Leaving here also freezes the crouch state: no event fires and the collider stays as it was.
  if (!m_Grounded && !m_AirControl) return;

  engine::Collider2D* crouchCollider = m_CrouchDisableCollider.get();
  if (crouch) {
    if (!m_wasCrouching) {
      m_wasCrouching = true;
      OnCrouchEvent.Invoke(true);
    }
    move *= m_CrouchSpeed;
    if (crouchCollider) crouchCollider->SetEnabled(false);
  } else {
    if (crouchCollider) crouchCollider->SetEnabled(true);
    if (m_wasCrouching) {
      m_wasCrouching = false;
      OnCrouchEvent.Invoke(false);
    }
  }

  engine::Vec2 velocity = body->velocity();
  // A crouched move of 0.5 aims for 0.5 × 0.36 × 10 = 1.8 units per second.
  engine::Vec3 target{move * 10.0f, velocity.y, 0};
  engine::Vec3 smoothed =
      engine::math::SmoothDamp(engine::Vec3{velocity.x, velocity.y, 0}, target, m_Velocity,
                               m_MovementSmoothing, world().time().fixedDeltaTime);
  body->SetVelocity(smoothed.xy());
}

}  // namespace vendle
