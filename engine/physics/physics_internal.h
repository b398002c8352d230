#pragma once

// Box2D-facing state of Physics2D, shared by the physics sources only.

#include <box2d/box2d.h>

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline Joint2D* JointOf(b2Joint* joint) {
  return reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
}

struct Physics2D::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
  explicit Impl(World& world);
  ~Impl() override;

  // Box2D callbacks.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  bool WithinContactBudget(const b2Fixture& a, const b2Fixture& b) const;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  // Bodies.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void SetBodyType(Rigidbody2D& body, RigidbodyType2D type);
  /// Moves the body to its transform when code moved the transform.
  void TeleportIfMoved(Rigidbody2D& body);

  // Colliders.
  Rigidbody2D* NearestBody(const Collider2D& collider) const;
  /// True while a body above the collider is about to be made (its object is waking); that
  /// body takes the collider in then.
  bool BodyPending(const Collider2D& collider) const;
  void SetIgnored(Collider2D& a, Collider2D& b, bool ignore);
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  void Reattach(Collider2D& collider);
  void Forget(Collider2D& collider);
  void ApplyMaterial(b2Fixture& fixture, const Collider2D& collider) const;
  void Refilter(int layer);

  // Moves asked for with MovePosition / MoveRotation.
  void ApplyMove(Rigidbody2D& body, float dt);

  // Joints.
  void MakeJoint(Joint2D& joint);
  void DropJoint(Joint2D& joint);
  void MakePendingJoints();
  void QueuePending(Joint2D& joint);
  void Unlist(Joint2D& joint);

  // The step.
  void Step(float dt, int velocityIterations, int positionIterations);
  void SyncBodiesFromTransforms(float dt);
  /// Teleports every body and loose collider whose transform moved (and refilters layers).
  void SyncTransforms();
  void WriteBackPoses();
  void FindBrokenJoints();
  void CollectContactEvents();
  void Dispatch();

  // Contacts.
  struct Touch {
    uint64_t key;
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;
    Vec2 velocityA, velocityB;  // at the beginning of the contact
    bool trigger;
    bool fresh;  // began in the current step
  };
  struct Notice {
    Collider2D* a;
    Collider2D* b;
    uint64_t key;
    b2Contact* contact;  // null for an exit
    Vec2 velocityA, velocityB;
  };
  enum NoticeKind {
    kTriggerEnter,
    kTriggerStay,
    kTriggerExit,
    kCollisionEnter,
    kCollisionStay,
    kCollisionExit,
    kNoticeKinds
  };
  struct ContactEvent {
    bool begin;
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;
    Vec2 velocityA, velocityB;
  };

  static uint64_t PairKey(const Collider2D& a, const Collider2D& b);
  static uint64_t PairKey(uint32_t a, uint32_t b);
  void AddTouch(const ContactEvent& event);
  /// Removes the pair's touch and returns its exit notice; false when it was not touching.
  bool RemoveTouch(uint64_t key, Notice& exit, bool& trigger);
  void FlushImmediateExits();
  struct ContactPoints {
    b2WorldManifold manifold;
    int count = 0;
  };
  /// The ComponentHook bit of the receivers of a notice of the kind.
  static uint8_t HookOf(NoticeKind kind);
  /// Whether a component of the collider's object or of its body's object has the hook.
  static bool Receives(const Collider2D& collider, uint8_t hook);
  void Deliver(NoticeKind kind, const Notice& notice);
  void DeliverSide(NoticeKind kind, Collider2D& self, Collider2D& other, const Notice& notice,
                   const ContactPoints& points, bool selfIsA);

  World& world;
  b2World b2world;
  b2Body* anchorBody = nullptr;  // the world end of joints without a connected body
  bool stepping = false;
  float lastInvDt = 0;
  uint32_t nextColliderId = 1;
  std::array<uint32_t, kLayerCount> layerMasks;
  std::unordered_set<uint64_t> ignoredPairs;
  std::unordered_map<uint32_t, std::vector<uint32_t>> ignoredPartners;  // both ways

  std::vector<Rigidbody2D*> bodies;          // parents before children
  std::vector<Collider2D*> colliders;        // every attached collider
  std::vector<Collider2D*> looseColliders;   // colliders on a static body of their own
  std::vector<Joint2D*> joints;              // every joint with a Box2D joint
  std::vector<Ref<Joint2D>> pendingJoints;   // waiting for their bodies
  std::vector<Rigidbody2D*> movedKinematic;  // velocities to restore after the step
  std::vector<Collider2D*> rescaled;         // scratch of SyncTransforms
  bool inStep = false;

  std::vector<Touch> touches;
  uint64_t touchRemovals = 0;  // lets a dispatch skip re-checking pairs when none ended
  uint64_t touchRemovalsAtCollect = 0;
  std::unordered_map<uint64_t, uint32_t> touchIndex;
  std::vector<ContactEvent> stepEvents;
  std::vector<ContactEvent> immediateEvents;  // contacts ended outside a step
  bool flushing = false;
  std::array<std::vector<Notice>, kNoticeKinds> notices;
  std::vector<Joint2D*> broken;
};

}  // namespace engine
