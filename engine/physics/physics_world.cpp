// Physics2D::Impl: the bodies, colliders and joints that components put into the Box2D world.

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

// Unscoped Box2D constants stand in for the enum. The return after the switch covers a value
// outside the enumerators and treats it as Dynamic.
b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Counts ancestors, so a root is 0 and its grandchild 2. AddBody sorts by this number to keep a
// parent's body ahead of its descendants'.
size_t DepthOf(const Transform& transform) {
  size_t depth = 0;
  for (const Transform* at = transform.parent(); at; at = at->parent()) ++depth;
  return depth;
}

// Removes in constant time by moving the last element into the gap and updating the index it
// stores about itself. With [A, B, C], removing index 0 leaves [C, B] and sets C's slot to 0. The
// list must not be empty and the order is not kept. The removed element's own slot goes stale.
template <class T>
void SwapRemove(std::vector<T*>& list, size_t index, size_t T::*slot) {
  list[index] = list.back();
  list[index]->*slot = index;
  list.pop_back();
}

}  // namespace

Physics2D::Impl::Impl(World& world_) : world(world_), b2world(b2Vec2(0, -9.81f)) {
  b2world.SetContactListener(this);
  b2world.SetContactFilter(this);
  b2world.SetDestructionListener(this);
  // A default body definition is static, at the origin and unrotated, so the anchor's local space
  // equals world space. MakeJoint uses it as the other end when a joint has no connected body.
  b2BodyDef anchor;
  anchorBody = b2world.CreateBody(&anchor);
  // All bits set lets every layer collide with every other.
  layerMasks.fill(~0u);
}

Physics2D::Impl::~Impl() {
  // The b2World frees what is left without calling back.
  b2world.SetContactListener(nullptr);
  b2world.SetDestructionListener(nullptr);
}

// ---- bodies ----------------------------------------------------------------------------

void Physics2D::Impl::AddBody(Rigidbody2D& rb) {
  // A second call for a live body does nothing, so the body is listed once.
  if (rb.body_) return;
  Transform& transform = rb.transform();
  Vec3 position = transform.position();
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position = ToB2(position.xy());
  def.angle = transform.rotation() * kDeg2Rad;
  // RemoveBody stores the last velocities in these fields, so a body that is disabled and enabled
  // again carries on with its old motion.
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.fixedRotation = rb.freezeRotation_;
  def.allowSleep = rb.sleepingAllowed_;
  def.gravityScale = rb.gravityScale_;
  def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = b2world.CreateBody(&def);
  rb.cachedTransform_ = &transform;
  rb.z_ = position.z;
  rb.depth_ = DepthOf(transform);
  // Records the pose the body was built from, so later checks can tell whether the transform has
  // moved since.
  rb.seenPose_ = transform.poseVersion();
  // Keeps the list sorted by stored depth: depths 0, 1, 1, 2 take a new 1 at index 3, behind its
  // equals and ahead of the 2.
  auto after = std::upper_bound(
      bodies.begin(), bodies.end(), rb.depth_,
      [](size_t depth, const Rigidbody2D* other) { return depth < other->depth_; });
  bodies.insert(after, &rb);

  // Colliders whose nearest body this is now join it.
  for (Collider2D* collider : rb.GetComponentsInChildren<Collider2D>()) {
    // NearestBody accepts a Rigidbody2D once its body_ is set, which is why this loop runs after
    // CreateBody. Colliders under a deeper live body resolve to that one and are skipped.
    if (!collider->isActiveAndEnabled() || NearestBody(*collider) != &rb) continue;
    if (!collider->fixture_) {
      Attach(*collider);
    } else if (collider->attachedBody_ != &rb) {
      // This collider was standing alone or belonged to a body further up, so its fixture has to
      // be rebuilt in the new body's space.
      Reattach(*collider);
    }
  }
  // Joints may have been waiting for this very body.
  MakePendingJoints();
}

void Physics2D::Impl::RemoveBody(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  // Read back before the body goes, since the fields don't follow the simulation while it lives.
  rb.velocity_ = FromB2(body->GetLinearVelocity());
  rb.angularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
  // Detach destroys fixtures, which would break a walk over the body's own fixture list, so the
  // colliders are collected first.
  std::vector<Collider2D*> attached;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    attached.push_back(ColliderOf(fixture));
  }
  for (Collider2D* collider : attached) Detach(*collider);
  // Cleared before the Attach loop below, so that NearestBody passes over this component and finds
  // the next one up.
  rb.body_ = nullptr;
  std::erase(bodies, &rb);
  std::erase(movedKinematic, &rb);
  // Joints still on the body are destroyed with it. Box2D reports each through SayGoodbye, which
  // queues it to be made again.
  b2world.DestroyBody(body);
  // Colliders that stay in the world move to the next body up, or stand alone.
  for (Collider2D* collider : attached) {
    if (!collider->destroyRequested() && collider->isActiveAndEnabled()) Attach(*collider);
  }
}

void Physics2D::Impl::SetBodyType(Rigidbody2D& rb, RigidbodyType2D type) {
  // Stored even without a live body, for AddBody to use later.
  rb.type_ = type;
  if (!rb.body_) return;
  rb.body_->SetType(ToB2(type));
  rb.body_->SetAwake(true);
  FlushImmediateExits();  // Box2D drops the body's contacts
}

void Physics2D::Impl::ApplyMove(Rigidbody2D& rb, float dt) {
  b2Body& body = *rb.body_;
  // A part that was not requested defaults to the current pose, so its difference below comes out
  // as zero.
  b2Vec2 targetPosition = rb.movePosition_ ? ToB2(*rb.movePosition_) : body.GetPosition();
  float targetAngle = rb.moveRotation_ ? *rb.moveRotation_ * kDeg2Rad : body.GetAngle();
  // Remembered before the requests are cleared. Clearing them here makes each request last for one
  // call.
  const bool moves = rb.movePosition_.has_value();
  const bool turns = rb.moveRotation_.has_value();
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
  // Velocity doesn't move a static body, so it is placed on the target outright.
  if (rb.type_ == RigidbodyType2D::Static) {
    body.SetTransform(targetPosition, targetAngle);
    return;
  }
  // The velocity that lands the body on the target after Box2D's integration of this step.
  b2Vec2 velocity = (1.0f / dt) * (targetPosition - body.GetPosition());
  // The difference is not wrapped, in keeping with accumulated rotation: a body at 370 degrees
  // asked for 10 turns back a full turn.
  float angularVelocity = (targetAngle - body.GetAngle()) / dt;
  if (rb.type_ == RigidbodyType2D::Dynamic) {
    // Box2D adds gravity to the velocity and then divides it by 1 + dt * damping, so both are
    // undone in advance. With dt 0.02, a target 1 unit to the right needs 50 units per second.
    // Drag 0.5 raises that to 50.5, and gravity of -9.81 at scale 1 adds 0.1962 upwards.
    velocity = (1.0f + dt * rb.drag_) * velocity - (dt * rb.gravityScale_) * b2world.GetGravity();
    angularVelocity *= 1.0f + dt * rb.angularDrag_;
  } else {
    // Saved on the first move only. A further move while the flag is set would otherwise record
    // the velocity of the move before it, and list the body twice.
    if (!rb.moveRestoresVelocity_) {
      rb.moveRestoresVelocity_ = true;
      rb.velocityBeforeMove_ = FromB2(body.GetLinearVelocity());
      rb.angularVelocityBeforeMove_ = body.GetAngularVelocity();
      movedKinematic.push_back(&rb);
    }
  }
  // A dynamic body keeps the motion it was not asked to change.
  if (moves || rb.type_ != RigidbodyType2D::Dynamic) body.SetLinearVelocity(velocity);
  if (turns || rb.type_ != RigidbodyType2D::Dynamic) body.SetAngularVelocity(angularVelocity);
  body.SetAwake(true);
}

// ---- colliders -------------------------------------------------------------------------

Rigidbody2D* Physics2D::Impl::NearestBody(const Collider2D& collider) const {
  for (const Transform* at = &collider.transform(); at; at = at->parent()) {
    Rigidbody2D* body = at->gameObject().GetComponent<Rigidbody2D>();
    if (body && body->body_) return body;
  }
  return nullptr;
}

// Tells whether the nearest enabled Rigidbody2D is still waiting to become active. Attach then
// holds back, because AddBody will pick the collider up; otherwise it would briefly get a static
// body of its own. Disabled components are passed over, and the first enabled one decides.
bool Physics2D::Impl::BodyPending(const Collider2D& collider) const {
  for (const Transform* at = &collider.transform(); at; at = at->parent()) {
    const Rigidbody2D* body = at->gameObject().GetComponent<Rigidbody2D>();
    if (!body || !body->enabled()) continue;
    return !body->body_ && !body->isActiveAndEnabled() && !body->destroyRequested();
  }
  return false;
}

void Physics2D::Impl::Attach(Collider2D& collider) {
  if (collider.fixture_ || BodyPending(collider)) return;
  Transform& transform = collider.transform();
  Vec3 scale = transform.lossyScale();
  // Noted before the shape is built, so the scale counts as seen even when no shape results.
  collider.seenScale_ = transform.scaleVersion();
  ColliderShape outline;
  // Absolute values keep a mirrored object's sizes positive. When no shape can be built, the
  // collider stays without a fixture and in neither list.
  if (!collider.BuildShape({std::fabs(scale.x), std::fabs(scale.y)}, outline)) return;

  Rigidbody2D* rb = NearestBody(collider);
  b2Body* body;
  Vec2 relativePosition;
  float relativeAngle = 0;
  if (rb) {
    body = rb->body_;
    const Transform& bodyTransform = rb->transform();
    float bodyRotation = bodyTransform.rotation();
    // Expresses the collider's pose in the body's space, without scale. For a body at (1, 0)
    // turned 90 degrees and a collider at (1, 2), the difference (0, 2) turned back by 90 gives
    // (2, 0).
    relativePosition =
        Rotate(transform.position().xy() - bodyTransform.position().xy(), -bodyRotation);
    relativeAngle = transform.rotation() - bodyRotation;
  } else {
    b2BodyDef def;
    def.position = ToB2(transform.position().xy());
    def.angle = transform.rotation() * kDeg2Rad;
    // A collider without a Rigidbody2D gets a static body at its own pose, so its shape needs no
    // offset. The collider owns that body, and Detach destroys it.
    body = collider.ownStaticBody_ = b2world.CreateBody(&def);
    collider.looseIndex_ = looseColliders.size();
    looseColliders.push_back(&collider);
    collider.seenPose_ = transform.poseVersion();
  }
  auto place = [&](Vec2 point) { return ToB2(relativePosition + Rotate(point, relativeAngle)); };

  b2CircleShape circle;
  b2PolygonShape polygon;
  b2FixtureDef def;
  if (outline.isCircle) {
    circle.m_p = place(outline.center);
    circle.m_radius = outline.radius;
    def.shape = &circle;
  } else {
    std::array<b2Vec2, ColliderShape::kMaxPoints> points;
    for (int i = 0; i < outline.pointCount; ++i) points[i] = place(outline.points[i]);
    polygon.Set(points.data(), outline.pointCount);
    def.shape = &polygon;
  }
  def.density = collider.density_;
  def.isSensor = collider.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
  collider.attachedBody_ = rb;
  // Keeps the layer within 0 to 31, the range ShouldCollide can shift by; layer 33 becomes 1.
  collider.layer_ = collider.gameObject().layer & 31;
  collider.fixture_ = body->CreateFixture(&def);
  // Needs attachedBody_ set already, since the body's material is the fallback.
  ApplyMaterial(*collider.fixture_, collider);
  // A collider is in this list exactly while it has a fixture. Refilter depends on that when it
  // uses fixture_ unchecked.
  collider.listIndex_ = colliders.size();
  colliders.push_back(&collider);
}

void Physics2D::Impl::Detach(Collider2D& collider) {
  b2Fixture* fixture = collider.fixture_;
  if (!fixture) return;
  // Cleared before Box2D destroys the fixture, so the collider doesn't hold a dangling pointer
  // while contacts end.
  collider.fixture_ = nullptr;
  SwapRemove(colliders, collider.listIndex_, &Collider2D::listIndex_);
  // Destroying a loose collider's own body frees the fixture too. A shared body stays and loses
  // just this fixture.
  if (b2Body* own = std::exchange(collider.ownStaticBody_, nullptr)) {
    SwapRemove(looseColliders, collider.looseIndex_, &Collider2D::looseIndex_);
    b2world.DestroyBody(own);
  } else {
    fixture->GetBody()->DestroyFixture(fixture);
  }
  // Exits still name the body the collider belonged to.
  FlushImmediateExits();
  // Handling the exits may have attached the collider again, in which case the new attachedBody_
  // must stay.
  if (!collider.fixture_) collider.attachedBody_ = nullptr;
}

void Physics2D::Impl::Reattach(Collider2D& collider) {
  Detach(collider);
  Attach(collider);
}

// Two tables are kept in step: ignoredPairs answers ShouldCollide with one lookup, and
// ignoredPartners lets Forget find a collider's pairs without scanning them all.
void Physics2D::Impl::SetIgnored(Collider2D& a, Collider2D& b, bool ignore) {
  uint64_t key = PairKey(a, b);
  bool known = ignoredPairs.count(key) > 0;
  if (ignore == known) return;
  if (ignore) {
    ignoredPairs.insert(key);
    ignoredPartners[a.id_].push_back(b.id_);
    // A collider paired with itself is listed once, not twice.
    if (&a != &b) ignoredPartners[b.id_].push_back(a.id_);
    return;
  }
  ignoredPairs.erase(key);
  for (auto [self, other] : {std::pair{a.id_, b.id_}, std::pair{b.id_, a.id_}}) {
    auto& partners = ignoredPartners[self];
    if (auto found = std::find(partners.begin(), partners.end(), other); found != partners.end()) {
      partners.erase(found);
    }
  }
}

void Physics2D::Impl::Forget(Collider2D& collider) {
  auto found = ignoredPartners.find(collider.id_);
  if (found == ignoredPartners.end()) return;
  // Moved out and erased before the loop, so the loop can change the map freely. A collider that
  // is its own partner is then simply not found.
  std::vector<uint32_t> partners = std::move(found->second);
  ignoredPartners.erase(found);
  for (uint32_t partner : partners) {
    ignoredPairs.erase(PairKey(collider.id_, partner));
    auto other = ignoredPartners.find(partner);
    if (other == ignoredPartners.end()) continue;
    std::erase(other->second, collider.id_);
  }
}

// Picks the collider's own material, then its body's, then the default.
void Physics2D::Impl::ApplyMaterial(b2Fixture& fixture, const Collider2D& collider) const {
  static const PhysicsMaterial2D kDefault;
  const PhysicsMaterial2D* material = collider.material_.get();
  if (!material && collider.attachedBody_) material = collider.attachedBody_->material_.get();
  if (!material) material = &kDefault;
  fixture.SetFriction(material->friction);
  fixture.SetRestitution(material->bounciness);
  // Box2D mixes friction and restitution when a contact is made, so existing contacts keep the old
  // values until they are reset.
  for (b2ContactEdge* edge = fixture.GetBody()->GetContactList(); edge; edge = edge->next) {
    edge->contact->ResetFriction();
    edge->contact->ResetRestitution();
  }
}

void Physics2D::Impl::Refilter(int layer) {
  for (Collider2D* collider : colliders) {
    // Makes Box2D ask ShouldCollide again about the fixture's contacts and look for new pairs, so
    // a changed layer mask also reaches shapes that already overlap.
    if (collider->layer_ == layer) collider->fixture_->Refilter();
  }
}

bool Physics2D::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider2D& a = *ColliderOf(fixtureA);
  const Collider2D& b = *ColliderOf(fixtureB);
  // Only A's row is read, and Box2D decides which fixture is A, so the mask table has to be
  // symmetric.
  if (!((layerMasks[a.layer_] >> b.layer_) & 1u)) return false;
  if (!ignoredPairs.empty() && ignoredPairs.count(PairKey(a, b))) return false;
  // Comes last because it may walk the contact lists of both bodies.
  return WithinContactBudget(*fixtureA, *fixtureB);
}

namespace {

// Kinematic bodies count as moving too.
bool Moving(const b2Body& body) {
  return body.GetType() != b2_staticBody;
}

// Whether the body has `limit` contacts with other moving bodies.
bool FullOfMovingContacts(const b2Body& body, int limit) {
  int moving = 0;
  for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
    // Static neighbours are not counted, so a crate's contacts with the ground use up none of its
    // budget. The walk stops as soon as the limit is reached.
    if (Moving(*edge->other) && ++moving >= limit) return true;
  }
  return false;
}

}  // namespace

// Overlapping shapes make a contact for every pair: a pile of n crates in one spot would make
// n * (n - 1) / 2 of them, each with its memory and solver work. So the world makes no new
// contact once it holds kMaxContacts, and a moving body none with another moving body once it
// has kMaxBodyContacts of those. (Box2D asks about new pairs only, and again about a pair
// whose filter changed: in a world that full such a pair loses its contact too.)
bool Physics2D::Impl::WithinContactBudget(const b2Fixture& a, const b2Fixture& b) const {
  if (b2world.GetContactCount() >= kMaxContacts) return false;
  const b2Body& bodyA = *a.GetBody();
  const b2Body& bodyB = *b.GetBody();
  // A pair with a static body is exempt from the limit per body, so a full pile can still land on
  // the ground.
  if (!Moving(bodyA) || !Moving(bodyB)) return true;
  return !FullOfMovingContacts(bodyA, kMaxBodyContacts) &&
         !FullOfMovingContacts(bodyB, kMaxBodyContacts);
}

// Sorting the ids gives a pair one key in either order: (7, 3) and (3, 7) both give 7 in the high
// half and 3 in the low half.
uint64_t Physics2D::Impl::PairKey(uint32_t a, uint32_t b) {
  uint64_t low = std::min(a, b), high = std::max(a, b);
  return (high << 32) | low;
}

uint64_t Physics2D::Impl::PairKey(const Collider2D& a, const Collider2D& b) {
  return PairKey(a.id_, b.id_);
}

// ---- joints ----------------------------------------------------------------------------

void Physics2D::Impl::MakeJoint(Joint2D& joint) {
  if (joint.joint_ || joint.broken_ || !joint.isActiveAndEnabled() || joint.destroyRequested()) {
    return;
  }
  Rigidbody2D* own = joint.GetComponent<Rigidbody2D>();
  if (!own || !own->body_) {
    QueuePending(joint);
    return;
  }
  b2Body* other = anchorBody;
  if (joint.connectedSet_) {
    Rigidbody2D* connected = joint.connected_.get();
    if (!connected) return;  // the connected body is gone for good
    if (!connected->body_) {
      QueuePending(joint);
      return;
    }
    other = connected->body_;
  }
  if (other == own->body_) {
    world.log().Error("Joint on '" + joint.name() + "' can't connect a body to itself");
    return;
  }
  // The joint's frame comes from the poses the bodies have now.
  TeleportIfMoved(*own);
  if (joint.connectedSet_) TeleportIfMoved(*joint.connected_);
  // The connected body or anchor goes in as A and the joint's own body as B, the order CreateJoint
  // overrides rely on for their offsets.
  joint.joint_ = joint.CreateJoint(b2world, *other, *own->body_);
  joint.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&joint);
  joint.connectionChanged_ = false;
  joint.listIndex_ = joints.size();
  joints.push_back(&joint);
}

void Physics2D::Impl::DropJoint(Joint2D& joint) {
  if (!joint.joint_) return;
  // Box2D calls SayGoodbye just for joints that fall with a body, so a joint destroyed directly
  // has to be unlisted here.
  Unlist(joint);
  b2world.DestroyJoint(std::exchange(joint.joint_, nullptr));  // wakes both bodies
  for (Rigidbody2D* body : {joint.attachedRigidbody(), joint.connectedBody()}) {
    if (body) body->ResumeSleepers();
  }
}

void Physics2D::Impl::Unlist(Joint2D& joint) {
  SwapRemove(joints, joint.listIndex_, &Joint2D::listIndex_);
}

void Physics2D::Impl::QueuePending(Joint2D& joint) {
  // The flag keeps a joint from being queued twice.
  if (joint.pending_) return;
  joint.pending_ = true;
  pendingJoints.emplace_back(&joint);
}

void Physics2D::Impl::MakePendingJoints() {
  if (pendingJoints.empty()) return;
  std::vector<Ref<Joint2D>> waiting;
  // MakeJoint may queue a joint again while this loop runs. Swapping the list out keeps the
  // iteration valid and gives each waiting joint one try per call.
  waiting.swap(pendingJoints);
  for (Ref<Joint2D>& ref : waiting) {
    if (Joint2D* joint = ref.get()) {
      // Cleared first, or QueuePending would refuse a joint that still has to wait.
      joint->pending_ = false;
      MakeJoint(*joint);
    }
  }
}

// A body was destroyed and Box2D took its joints with it.
void Physics2D::Impl::SayGoodbye(b2Joint* b2joint) {
  Joint2D& joint = *JointOf(b2joint);
  // Box2D frees the joint itself after this call, so the pointer is just dropped.
  joint.joint_ = nullptr;
  Unlist(joint);
  if (!joint.destroyRequested()) QueuePending(joint);
}

}  // namespace engine
