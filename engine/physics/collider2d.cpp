/*
 * Keeps a collider's settings and its Box2D fixture in step. Enabling looks up the physics world
 * and attaches the collider there; setters store their value first and touch the fixture only if
 * there is one.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

void Collider2D::OnEnable() {
  physics_ = &world().Get<Physics2D>();
  Physics2D::Impl& impl = physics_->impl();
  // Zero means no id yet, so a collider keeps its first id when disabled and enabled again.
  if (id_ == 0) id_ = impl.nextColliderId++;
  impl.Attach(*this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->impl().Detach(*this);
}

void Collider2D::OnDestroy() {
  if (physics_) physics_->impl().Forget(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();  // a fresh fixture ends the old contacts and starts the new kind
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  if (!fixture_) return;
  fixture_->SetDensity(density);
  // Box2D does not update the body's mass when a fixture's density changes.
  fixture_->GetBody()->ResetMassData();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  if (fixture_) physics_->impl().ApplyMaterial(*fixture_, *this);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  return fixture_ && fixture_->TestPoint(ToB2(point));
}

void Collider2D::ShapeChanged() {
  if (fixture_) physics_->impl().Reattach(*this);
}

}  // namespace engine
