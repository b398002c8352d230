// Physics2D::Impl: one simulation step and the notifications that follow it.

#include "engine/core/game_object.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_internal.h"

namespace engine {

// Order matters here: transforms are pushed into Box2D, the world steps, the poses are written
// back, and receivers are called last, so that they see transforms and joints as the step left
// them.
void Physics2D::Impl::Step(float dt, int velocityIterations, int positionIterations) {
  if (dt == 0) SyncTransforms();
  if (!(dt > 0)) return;
  inStep = true;
  MakePendingJoints();
  SyncBodiesFromTransforms(dt);
  stepEvents.clear();
  // The flag covers just the Box2D step, so EndContact can tell contacts that end inside it from
  // those ended by other calls, which take another list.
  stepping = true;
  b2world.Step(dt, velocityIterations, positionIterations);
  stepping = false;
  // Box2D turns impulses into forces with this: a 0.02 s step gives 50. It must be set before
  // FindBrokenJoints, which reads the forces of this step.
  lastInvDt = 1.0f / dt;
  // The velocity used to reach a move target was meant for this step; the body gets its earlier
  // one back before receivers can read it.
  for (Rigidbody2D* rb : movedKinematic) {
    rb->moveRestoresVelocity_ = false;
    rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
    rb->body_->SetAngularVelocity(rb->angularVelocityBeforeMove_);
  }
  movedKinematic.clear();
  WriteBackPoses();
  FindBrokenJoints();
  CollectContactEvents();
  Dispatch();
  inStep = false;
}

void Physics2D::Impl::SyncBodiesFromTransforms(float dt) {
  SyncTransforms();
  for (Rigidbody2D* rb : bodies) {
    if (rb->movePosition_ || rb->moveRotation_) ApplyMove(*rb, dt);
  }
}

void Physics2D::Impl::SyncTransforms() {
  // Scaled colliders are gathered first and reattached after the loop, because reattaching may
  // edit `colliders` while it is being walked.
  rescaled.clear();
  for (Collider2D* collider : colliders) {
    int layer = collider->gameObject().layer & 31;
    if (layer != collider->layer_) {
      collider->layer_ = layer;
      collider->fixture_->Refilter();
    }
    if (collider->transform().scaleVersion() != collider->seenScale_) rescaled.push_back(collider);
  }
  // Shapes are built at their object's scale; one that has been scaled since is built anew.
  for (Collider2D* collider : rescaled) Reattach(*collider);
  for (Rigidbody2D* rb : bodies) TeleportIfMoved(*rb);
  for (Collider2D* collider : looseColliders) {
    Transform& transform = collider->transform();
    if (transform.poseVersion() == collider->seenPose_) continue;
    collider->seenPose_ = transform.poseVersion();
    collider->ownStaticBody_->SetTransform(ToB2(transform.position().xy()),
                                           transform.rotation() * kDeg2Rad);
  }
}

void Physics2D::Impl::TeleportIfMoved(Rigidbody2D& rb) {
  Transform& transform = *rb.cachedTransform_;
  // Equal versions mean the transform has not moved since the last sync or write-back, so the body
  // keeps Box2D's own pose and may stay asleep.
  if (transform.poseVersion() == rb.seenPose_) return;
  rb.seenPose_ = transform.poseVersion();
  Vec3 position = transform.position();
  // Box2D has no depth, so z is kept here for WriteBackPoses to put back.
  rb.z_ = position.z;
  rb.body_->SetTransform(ToB2(position.xy()), transform.rotation() * kDeg2Rad);
  rb.body_->SetAwake(true);
}

// Parents come before children in `bodies`, so each child lands where its body is.
void Physics2D::Impl::WriteBackPoses() {
  for (Rigidbody2D* rb : bodies) {
    const b2Body& body = *rb->body_;
    if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
    Transform& transform = *rb->cachedTransform_;
    b2Vec2 position = body.GetPosition();
    transform.SetPositionAndRotation({position.x, position.y, rb->z_}, body.GetAngle() * kRad2Deg);
    // Records the write just made as seen; otherwise the next sync would take it for a move by
    // code, teleport the body and wake it.
    rb->seenPose_ = transform.poseVersion();
  }
}

void Physics2D::Impl::FindBrokenJoints() {
  broken.clear();
  for (Joint2D* joint : joints) {
    float limit = joint->breakForce;
    if (std::isinf(limit)) continue;
    // A limit of 0 or less breaks without looking at the load. With limit 100, a reaction of (60,
    // 90) has length about 108 and breaks the joint.
    if (limit <= 0 || joint->joint_->GetReactionForce(lastInvDt).Length() > limit) {
      broken.push_back(joint);
    }
  }
  // DropJoint takes joints off the list walked above, hence the second loop. The component itself
  // is destroyed later, once Dispatch has announced the break.
  for (Joint2D* joint : broken) {
    joint->broken_ = true;
    DropJoint(*joint);
  }
}

// ---- contacts ----------------------------------------------------------------------------

namespace {
Vec2 BodyVelocity(const b2Fixture& fixture) {
  return FromB2(fixture.GetBody()->GetLinearVelocity());
}
}  // namespace

void Physics2D::Impl::BeginContact(b2Contact* contact) {
  b2Fixture& a = *contact->GetFixtureA();
  b2Fixture& b = *contact->GetFixtureB();
  // Box2D calls this before it solves the contact, so these are the speeds before the impact.
  stepEvents.push_back(
      {true, ColliderOf(&a), ColliderOf(&b), contact, BodyVelocity(a), BodyVelocity(b)});
}

void Physics2D::Impl::EndContact(b2Contact* contact) {
  ContactEvent event{
      false, ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()), contact, {},
      {}};
  (stepping ? stepEvents : immediateEvents).push_back(event);
}

void Physics2D::Impl::AddTouch(const ContactEvent& event) {
  uint64_t key = PairKey(*event.a, *event.b);
  if (touchIndex.count(key)) return;
  bool trigger = event.a->isTrigger_ || event.b->isTrigger_;
  touchIndex.emplace(key, static_cast<uint32_t>(touches.size()));
  touches.push_back(
      {key, event.a, event.b, event.contact, event.velocityA, event.velocityB, trigger, true});
}

bool Physics2D::Impl::RemoveTouch(uint64_t key, Notice& exit, bool& trigger) {
  auto found = touchIndex.find(key);
  if (found == touchIndex.end()) return false;
  uint32_t index = found->second;
  touchIndex.erase(found);
  ++touchRemovals;
  const Touch& touch = touches[index];
  exit = {touch.a, touch.b, key, nullptr, touch.velocityA, touch.velocityB};
  trigger = touch.trigger;
  // The last touch fills the gap to avoid shifting the rest: with 5 touches, removing index 1
  // moves the one at index 4 there and points its index entry at 1. `exit` was filled earlier
  // because this overwrites what `touch` refers to.
  if (index + 1 != touches.size()) {
    touches[index] = touches.back();
    touchIndex[touches[index].key] = index;
  }
  touches.pop_back();
  return true;
}

void Physics2D::Impl::CollectContactEvents() {
  for (auto& list : notices) list.clear();
  for (const ContactEvent& event : stepEvents) {
    if (event.begin) {
      AddTouch(event);
      bool trigger = event.a->isTrigger_ || event.b->isTrigger_;
      notices[trigger ? kTriggerEnter : kCollisionEnter].push_back(
          {event.a, event.b, PairKey(*event.a, *event.b), event.contact, event.velocityA,
           event.velocityB});
      continue;
    }
    Notice exit;
    bool trigger;
    if (!RemoveTouch(PairKey(*event.a, *event.b), exit, trigger)) continue;
    notices[trigger ? kTriggerExit : kCollisionExit].push_back(exit);
    // A contact that began and ended in this step still enters, without contact points.
    auto& enters = notices[trigger ? kTriggerEnter : kCollisionEnter];
    // Searched from the back to find the pair's latest enter. Its contact pointer is cleared since
    // Box2D destroys the contact after EndContact, and Deliver would read it. A pair that entered
    // in an earlier step finds no match.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
      if (it->key == exit.key) {
        it->contact = nullptr;
        break;
      }
    }
  }
  // Taken after this step's own removals, so that a later difference means a touch ended while
  // notices were going out.
  touchRemovalsAtCollect = touchRemovals;
  for (Touch& touch : touches) {
    if (touch.fresh) {
      touch.fresh = false;
      continue;
    }
    notices[touch.trigger ? kTriggerStay : kCollisionStay].push_back(
        {touch.a, touch.b, touch.key, touch.contact, touch.velocityA, touch.velocityB});
  }
}

namespace {

Vec2 CurrentVelocity(const Rigidbody2D* body) {
  return body ? body->velocity() : Vec2{};
}

template <class Call>
void CallComponents(GameObject& object, uint8_t hook, const Call& call) {
  if (!(object.componentHooks() & hook)) return;
  const auto& components = object.components();
  // Walks by index and reads the size anew each round, because a receiver may add components and
  // make the vector move its storage.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* receiver = components[i].get();
    if (!receiver->destroyRequested()) call(*receiver);
  }
}

}  // namespace

uint8_t Physics2D::Impl::HookOf(NoticeKind kind) {
  return kind == kTriggerEnter || kind == kTriggerStay || kind == kTriggerExit ? kHookTrigger
                                                                               : kHookCollision;
}

bool Physics2D::Impl::Receives(const Collider2D& collider, uint8_t hook) {
  if (collider.gameObject().componentHooks() & hook) return true;
  const Rigidbody2D* body = collider.attachedRigidbody();
  return body && (body->gameObject().componentHooks() & hook);
}

void Physics2D::Impl::Dispatch() {
  // Kinds go out in enum order: trigger notices before collision ones, and enters before stays
  // before exits within each.
  for (int kind = 0; kind < kNoticeKinds; ++kind) {
    auto& list = notices[kind];
    for (size_t i = 0; i < list.size(); ++i) Deliver(static_cast<NoticeKind>(kind), list[i]);
  }
  for (Joint2D* joint : broken) {
    CallComponents(joint->gameObject(), kHookJointBreak,
                   [joint](Component& receiver) { receiver.OnJointBreak2D(*joint); });
    world.Destroy(*joint);
  }
  broken.clear();
}

void Physics2D::Impl::FlushImmediateExits() {
  if (flushing) return;  // the flush already running picks them up
  flushing = true;
  for (size_t i = 0; i < immediateEvents.size(); ++i) {
    // A copy, because a receiver called by Deliver may end more contacts, and their events growing
    // the vector would invalidate a reference. The loop rereads the size and so handles those too.
    ContactEvent event = immediateEvents[i];
    Notice exit;
    bool trigger;
    if (RemoveTouch(PairKey(*event.a, *event.b), exit, trigger)) {
      Deliver(trigger ? kTriggerExit : kCollisionExit, exit);
    }
  }
  immediateEvents.clear();
  flushing = false;
}

void Physics2D::Impl::Deliver(NoticeKind kind, const Notice& notice) {
  // Exits and enters with a cleared contact skip the touch check: their pair has already left the
  // list, yet they are still to be delivered.
  bool needsTouch = notice.contact && kind != kTriggerExit && kind != kCollisionExit;
  // An earlier receiver may have taken either collider out of the world.
  auto stillTouching = [&] {
    // An unchanged removal count proves that no touch has ended since the notices were collected,
    // which saves the hash lookup.
    if (!needsTouch || touchRemovals == touchRemovalsAtCollect) return true;
    auto found = touchIndex.find(notice.key);
    return found != touchIndex.end() && touches[found->second].contact == notice.contact;
  };
  if (!stillTouching()) return;
  // Most contacts join objects without a receiver for them: those cost no more than this.
  const uint8_t hook = HookOf(kind);
  if (!Receives(*notice.a, hook) && !Receives(*notice.b, hook)) return;
  // Both sides see the same contact points, worked out once.
  ContactPoints points;
  if (notice.contact && (kind == kCollisionEnter || kind == kCollisionStay)) {
    notice.contact->GetWorldManifold(&points.manifold);
    points.count = notice.contact->GetManifold()->pointCount;
  }
  if (Receives(*notice.a, hook)) DeliverSide(kind, *notice.a, *notice.b, notice, points, true);
  if (!stillTouching()) return;
  if (Receives(*notice.b, hook)) DeliverSide(kind, *notice.b, *notice.a, notice, points, false);
}

void Physics2D::Impl::DeliverSide(NoticeKind kind, Collider2D& self, Collider2D& other,
                                  const Notice& notice, const ContactPoints& points, bool selfIsA) {
  GameObject& object = self.gameObject();
  Rigidbody2D* body = self.attachedRigidbody();
  // Null when the body sits on the collider's own object, so those components are not called
  // twice.
  GameObject* bodyObject = body && &body->gameObject() != &object ? &body->gameObject() : nullptr;
  const uint8_t hook = HookOf(kind);
  auto deliver = [&](const auto& call) {
    CallComponents(object, hook, call);
    if (bodyObject) CallComponents(*bodyObject, hook, call);
  };

  switch (kind) {
    case kTriggerEnter:
      return deliver([&](Component& c) { c.OnTriggerEnter2D(other); });
    case kTriggerStay:
      return deliver([&](Component& c) { c.OnTriggerStay2D(other); });
    case kTriggerExit:
      return deliver([&](Component& c) { c.OnTriggerExit2D(other); });
    default:
      break;
  }

  Collision2D collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.otherCollider = &self;
  collision.otherRigidbody = body;
  // `rigidbody` is the other side and `otherRigidbody` the receiver's own, so for receiver A the
  // first value is B's velocity.
  collision.rigidbodyVelocityAtBegin = selfIsA ? notice.velocityB : notice.velocityA;
  collision.otherRigidbodyVelocityAtBegin = selfIsA ? notice.velocityA : notice.velocityB;
  // An enter uses the speeds from before the impact, as the solver has changed the current ones:
  // other at (-3, 0) and receiver at (2, 0) give (-5, 0). Stay and exit use present velocities,
  // with zero for a missing body.
  collision.relativeVelocity =
      kind == kCollisionEnter
          ? collision.rigidbodyVelocityAtBegin - collision.otherRigidbodyVelocityAtBegin
          : CurrentVelocity(collision.rigidbody) - CurrentVelocity(body);
  // Box2D's normal points from A to B; the receiver's points from the other towards it.
  const b2WorldManifold& manifold = points.manifold;
  Vec2 normal = selfIsA ? -FromB2(manifold.normal) : FromB2(manifold.normal);
  for (int i = 0; i < points.count; ++i) {
    collision.contacts[i] = {FromB2(manifold.points[i]), normal, manifold.separations[i]};
  }
  collision.contactCount = points.count;

  switch (kind) {
    case kCollisionEnter:
      return deliver([&](Component& c) { c.OnCollisionEnter2D(collision); });
    case kCollisionStay:
      return deliver([&](Component& c) { c.OnCollisionStay2D(collision); });
    default:
      // The trigger kinds returned earlier, so this is kCollisionExit. Its notice has no contact,
      // which leaves contactCount at 0.
      return deliver([&](Component& c) { c.OnCollisionExit2D(collision); });
  }
}

}  // namespace engine
