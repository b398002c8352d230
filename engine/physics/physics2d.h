#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// One ray-cast hit. Empty (false) when nothing was hit. The references turn empty once
/// their targets are destroyed, so a hit may be kept across frames.
struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  /// Distance as a fraction of the cast length.
  float fraction = 0;

  explicit operator bool() const { return static_cast<bool>(collider); }
};

/// The 2D physics world of one World, on Box2D. Steps after every FixedUpdate of a fixed step
/// while `autoSimulation` is on, then delivers trigger, collision and joint-break
/// notifications. While it is off, the forces of each fixed step are dropped unused.
class Physics2D final : public WorldSystem {
 public:
  /// Every layer but layer 2 (the layer that queries skip unless asked).
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr uint32_t kAllLayers = ~0u;
  static constexpr int kLayerCount = 32;

  explicit Physics2D(World& world);
  ~Physics2D() override;

  /// The most contacts the world keeps, and the most a moving body keeps with other moving
  /// bodies: past either, overlapping shapes make no new contact (and pass through each other).
  /// They bound the memory and the work of a step however many shapes are piled in one spot.
  static constexpr int kMaxContacts = 16384;
  static constexpr int kMaxBodyContacts = 64;

  bool autoSimulation = true;
  int velocityIterations = 8;
  int positionIterations = 3;

  Vec2 gravity() const;
  /// Changes the gravity and wakes every body so that resting ones feel it.
  void SetGravity(Vec2 gravity);

  /// Advances the simulation by `dt` seconds. 0 moves nothing but brings every body to where
  /// its transform was put since the last step (so queries see it there); less does nothing.
  void Simulate(float dt);
  /// Wall-clock seconds the last fixed step's simulation took.
  double lastStepSeconds() const { return lastStepSeconds_; }

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  /// Bit j of a layer's mask: the layer collides with layer j.
  uint32_t GetLayerCollisionMask(int layer) const;
  void SetLayerCollisionMask(int layer, uint32_t mask);

  /// Stops (or restarts) contacts between two colliders; lasts until either is destroyed.
  void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

  /// The nearest hit along the ray. A ray does not hit a shape it starts inside; a ray of no
  /// length or direction reports the colliders at its origin at distance 0. Triggers are
  /// reported too.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                       uint32_t layerMask = kDefaultRaycastLayers) const;
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                       uint32_t layerMask = kDefaultRaycastLayers) const;
  /// A collider containing the point, or null. The result is valid until the end of the frame.
  Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers) const;
  /// Every collider whose shape overlaps the circle.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                            uint32_t layerMask = kDefaultRaycastLayers) const;
  /// As above, into a caller's list (cleared first), for queries made every step.
  void OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                        std::vector<Collider2D*>& results) const;
  /// A collider whose shape overlaps the box of `size` around `center`, turned by `angle`
  /// degrees, or null. The result is valid until the end of the frame.
  Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle,
                         uint32_t layerMask = kDefaultRaycastLayers) const;

  void OnFixedStep(float dt) override;

  /// The contacts the world has now (shapes whose bounds overlap, touching or not).
  int contactCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  double lastStepSeconds_ = 0;
};

}  // namespace engine
