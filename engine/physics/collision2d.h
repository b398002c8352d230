#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;
  /// Points from the other collider towards the receiving one.
  Vec2 normal;
  float separation = 0;
};

/// What a collision notification tells its receiver. `collider`/`rigidbody` are the other
/// party; `otherCollider`/`otherRigidbody` are the receiver's own (a body is null for a
/// collider without one). Pointers are valid during the notification only.
struct Collision2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// Velocity of the other body relative to the receiver's body.
  Vec2 relativeVelocity;
  /// Each body's velocity when the contact began (before that step resolved it).
  Vec2 rigidbodyVelocityAtBegin;
  Vec2 otherRigidbodyVelocityAtBegin;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;
};

}  // namespace engine
