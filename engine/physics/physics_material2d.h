#pragma once

namespace engine {

/// Surface values shared by every collider that uses them. Colliders read them when they are
/// attached; assign a new material (Rigidbody2D/Collider2D::SetSharedMaterial) to apply changes.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
};

}  // namespace engine
