/*
 * Puts the engine's 2D physics calls on top of a Box2D world: stepping, collision filtering by
 * layer or by collider pair, and ray and overlap queries. Queries convert engine vectors to Box2D
 * ones, run a callback object over the world, and turn each reported fixture back into its
 * collider through the fixture's user data. Layer filters live in one 32-bit mask per layer, and a
 * change is written to the masks of both layers. Simulate is refused while a step or its
 * notifications run.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <chrono>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {

constexpr float kMaxRayLength = 100000;

// The `& 31` keeps the shift inside the 32 bits: with mask 0b100, layer 2 gives true, and layer 34
// wraps round to 2 and gives true as well.
bool InMask(uint32_t mask, int layer) {
  return (mask >> (layer & 31)) & 1u;
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < Physics2D::kLayerCount;
}

RaycastHit2D MakeHit(Collider2D& collider, Vec2 point, Vec2 normal, float fraction, float length) {
  RaycastHit2D hit;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  hit.point = point;
  hit.normal = normal;
  hit.fraction = fraction;
  // The cast's fraction runs from 0 to 1, so 0.25 of an 8-unit ray is a distance of 2.
  hit.distance = fraction * length;
  return hit;
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(uint32_t mask, bool nearestOnly) : mask_(mask), nearestOnly_(nearestOnly) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* collider = ColliderOf(fixture);
    // -1 makes Box2D pass over this fixture and go on with the ray as long as it was; returning 0
    // here would end the cast.
    if (!InMask(mask_, collider->gameObject().layer)) return -1;
    // The ray has been cut at the last accepted hit, so a new report is no farther away and may
    // replace it.
    if (nearestOnly_) hits.clear();
    hits.push_back({collider, FromB2(point), FromB2(normal), fraction});
    // Returning the fraction shortens the ray to this hit; 1 leaves it whole, so farther fixtures
    // are still reported.
    return nearestOnly_ ? fraction : 1;
  }

  struct Hit {
    Collider2D* collider;
    Vec2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;

 private:
  uint32_t mask_;
  bool nearestOnly_;
};

// Box2D's tree query is a bounding-box test; `Confirm` decides on the shape itself.
template <class Confirm>
class ShapeQuery final : public b2QueryCallback {
 public:
  ShapeQuery(uint32_t mask, bool firstOnly, std::vector<Collider2D*>& found, Confirm confirm)
      : mask_(mask), firstOnly_(firstOnly), found_(found), confirm_(confirm) {}

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = ColliderOf(fixture);
    // True asks Box2D for the next candidate, so a fixture that fails the mask or the exact test
    // does not end a first-only query.
    if (!InMask(mask_, collider->gameObject().layer) || !confirm_(*fixture)) return true;
    found_.push_back(collider);
    return !firstOnly_;
  }

 private:
  uint32_t mask_;
  bool firstOnly_;
  std::vector<Collider2D*>& found_;
  Confirm confirm_;
};

void QueryPoint(const b2World& world, Vec2 point, uint32_t mask, bool firstOnly,
                std::vector<Collider2D*>& found) {
  b2Vec2 p = ToB2(point);
  auto contains = [p](const b2Fixture& fixture) { return fixture.TestPoint(p); };
  ShapeQuery query(mask, firstOnly, found, contains);
  b2AABB box;
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  world.QueryAABB(&query, box);
}

// The colliders whose shapes overlap `shape`, given in world space.
void QueryShape(const b2World& world, const b2Shape& shape, uint32_t mask, bool firstOnly,
                std::vector<Collider2D*>& found) {
  // The query shape is already in world space, so it gets the identity transform, while each
  // fixture is placed by its body's.
  b2Transform identity;
  identity.SetIdentity();
  auto overlaps = [&](const b2Fixture& fixture) {
    return b2TestOverlap(&shape, 0, fixture.GetShape(), 0, identity,
                         fixture.GetBody()->GetTransform());
  };
  ShapeQuery query(mask, firstOnly, found, overlaps);
  b2AABB bounds;
  shape.ComputeAABB(&bounds, identity, 0);
  world.QueryAABB(&query, bounds);
}

}  // namespace

Physics2D::Physics2D(World& world)
    : WorldSystem(SystemPhase::kSimulation), impl_(std::make_unique<Impl>(world)) {}
Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const {
  return FromB2(impl_->b2world.GetGravity());
}

void Physics2D::SetGravity(Vec2 gravity) {
  impl_->b2world.SetGravity(ToB2(gravity));
  for (b2Body* body = impl_->b2world.GetBodyList(); body; body = body->GetNext()) {
    body->SetAwake(true);
  }
}

void Physics2D::Simulate(float dt) {
  // inStep stays set while notifications go out, so this also stops a receiver from starting a
  // nested step, which would clear the notice lists being walked.
  if (impl_->inStep) {
    impl_->world.log().Error("Physics2D.Simulate called from inside a physics step");
    return;
  }
  impl_->Step(dt, velocityIterations, positionIterations);
}

void Physics2D::OnFixedStep(float dt) {
  if (autoSimulation) {
    auto started = std::chrono::steady_clock::now();
    impl_->Step(dt, velocityIterations, positionIterations);
    lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  } else {
    // A force lasts one fixed step, simulated or not: a stopped world must not wind bodies up.
    impl_->b2world.ClearForces();
  }
}

int Physics2D::contactCount() const {
  return impl_->b2world.GetContactCount();
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    impl_->world.log().Error("IgnoreLayerCollision: layer numbers must be between 0 and 31");
    return;
  }
  // Both masks change together: ignoring layers 3 and 5 clears bit 5 in the mask of layer 3 and
  // bit 3 in the mask of layer 5.
  auto set = [ignore](uint32_t& mask, int bit) {
    mask = ignore ? mask & ~(1u << bit) : mask | (1u << bit);
  };
  set(impl_->layerMasks[layerA], layerB);
  set(impl_->layerMasks[layerB], layerA);
  impl_->Refilter(layerA);
  impl_->Refilter(layerB);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !InMask(impl_->layerMasks[layerA], layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? impl_->layerMasks[layer] : 0;
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (!ValidLayer(layer)) {
    impl_->world.log().Error("SetLayerCollisionMask: layer numbers must be between 0 and 31");
    return;
  }
  for (int other = 0; other < kLayerCount; ++other) {
    // Going through IgnoreLayerCollision also updates the other layer's mask, so a mask set for
    // layer 3 without bit 5 takes bit 3 out of layer 5's mask.
    IgnoreLayerCollision(layer, other, !InMask(mask, other));
  }
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  Impl& impl = *impl_;
  for (Collider2D* collider : {&a, &b}) {
    // An id of 0 means none given yet, and GetIgnoreCollision takes it for a pair that was not
    // ignored, so both colliders need one before the pair is recorded.
    if (collider->id_ == 0) collider->id_ = impl.nextColliderId++;
  }
  impl.SetIgnored(a, b, ignore);
  for (Collider2D* collider : {&a, &b}) {
    if (collider->fixture_) collider->fixture_->Refilter();
  }
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  return a.id_ && b.id_ && impl_->ignoredPairs.count(Impl::PairKey(a, b)) > 0;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                uint32_t layerMask) const {
  Vec2 unit = direction.Normalized();
  // The default distance is infinite, and infinity times a zero component would give a NaN end
  // point, so the ray is capped first.
  float length = std::min(distance, kMaxRayLength);
  // Written as a negated test so that a NaN length lands here too, together with zero and negative
  // ones.
  if (unit == Vec2{} || !(length > 0)) {
    Collider2D* at = OverlapPoint(origin, layerMask);
    return at ? MakeHit(*at, origin, {}, 0, 0) : RaycastHit2D{};
  }
  RayCollector collector(layerMask, true);
  impl_->b2world.RayCast(&collector, ToB2(origin), ToB2(origin + unit * length));
  if (collector.hits.empty()) return {};
  const auto& hit = collector.hits.front();
  return MakeHit(*hit.collider, hit.point, hit.normal, hit.fraction, length);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) const {
  std::vector<RaycastHit2D> hits;
  Vec2 unit = direction.Normalized();
  float length = std::min(distance, kMaxRayLength);
  if (unit == Vec2{} || !(length > 0)) {
    std::vector<Collider2D*> found;
    QueryPoint(impl_->b2world, origin, layerMask, false, found);
    for (Collider2D* collider : found) hits.push_back(MakeHit(*collider, origin, {}, 0, 0));
    return hits;
  }
  RayCollector collector(layerMask, false);
  impl_->b2world.RayCast(&collector, ToB2(origin), ToB2(origin + unit * length));
  // Box2D reports hits in tree order.
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  hits.reserve(collector.hits.size());
  for (const auto& hit : collector.hits) {
    hits.push_back(MakeHit(*hit.collider, hit.point, hit.normal, hit.fraction, length));
  }
  return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) const {
  // The query stops at its first match, so among overlapping colliders the tree's order picks the
  // one returned.
  std::vector<Collider2D*> found;
  QueryPoint(impl_->b2world, point, layerMask, true, found);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) const {
  std::vector<Collider2D*> found;
  OverlapCircleAll(center, radius, layerMask, found);
  return found;
}

void Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                 std::vector<Collider2D*>& results) const {
  results.clear();
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(0.0f, radius);
  QueryShape(impl_->b2world, circle, layerMask, false, results);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask) const {
  std::vector<Collider2D*> found;
  b2PolygonShape box;
  // SetAsBox wants half extents and radians: a 4 by 2 box turned by 90 degrees passes 2, 1 and
  // about 1.571.
  box.SetAsBox(std::max(0.0f, size.x / 2), std::max(0.0f, size.y / 2), ToB2(center),
               angle * kDeg2Rad);
  QueryShape(impl_->b2world, box, layerMask, true, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace engine
