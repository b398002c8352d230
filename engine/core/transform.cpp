/*
 * Keeps a tree of poses stored relative to the parent, with the world pose cached per node and
 * computed on demand. Setters change the local values and call MarkChanged, which dirties the
 * whole subtree; the world getters go through UpdateWorld, which refreshes the ancestors first.
 * World-space setters convert to local values through the parent. SetParent also keeps the World's
 * root list and the object's active state in step with the tree.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkChanged();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  MarkChanged(true);
}

// A mirrored parent (an odd number of negative scale axes) turns its children's rotations
// the other way, exactly as the mirrored picture shows them.
void Transform::UpdateWorld() const {
  // A clean node has clean ancestors, because MarkChanged dirties all descendants, so there is no
  // need to look upward here.
  if (!worldDirty_) return;
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    parent_->UpdateWorld();
    const Vec3 scale = parent_->worldScale_;
    const bool mirrored = scale.x * scale.y < 0;
    // With a parent at (10, 0), turned 90 degrees and scaled by 2, local (1, 0) scales to (2, 0),
    // turns to (0, 2) and lands at (10, 2).
    Vec2 offset = engine::Rotate({localPosition_.x * scale.x, localPosition_.y * scale.y},
                                 parent_->worldRotation_);
    const Vec3 origin = parent_->worldPosition_;
    worldPosition_ = {origin.x + offset.x, origin.y + offset.y,
                      origin.z + localPosition_.z * scale.z};
    worldRotation_ = parent_->worldRotation_ + (mirrored ? -localRotation_ : localRotation_);
    worldScale_ = {scale.x * localScale_.x, scale.y * localScale_.y, scale.z * localScale_.z};
  }
  worldDirty_ = false;
}

Vec3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}

float Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(Vec3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  MarkChanged();
}

void Transform::SetRotation(float degrees) {
  if (!parent_) {
    localRotation_ = degrees;
  } else {
    float relative = degrees - parent_->rotation();
    Vec3 parentScale = parent_->lossyScale();
    // Inverse of the rule in UpdateWorld: under a mirrored parent at 30 degrees, world 50 is
    // stored as -20, since 30 - (-20) gives 50.
    localRotation_ = parentScale.x * parentScale.y < 0 ? -relative : relative;
  }
  MarkChanged();
}

void Transform::SetPositionAndRotation(Vec3 position, float degrees) {
  // A root takes both values at once, so its subtree is marked only once.
  if (!parent_) {
    localPosition_ = position;
    localRotation_ = degrees;
    MarkChanged();
    return;
  }
  SetPosition(position);
  SetRotation(degrees);
}

Vec2 Transform::right() const {
  return engine::Rotate({1, 0}, rotation());
}
Vec2 Transform::up() const {
  return engine::Rotate({0, 1}, rotation());
}

void Transform::Translate(Vec3 delta) {
  // Turned by the local rotation, not the world one, because the result is added to
  // localPosition_, which is in the parent's space.
  Vec2 along = engine::Rotate(delta.xy(), localRotation_);
  SetLocalPosition(localPosition_ + Vec3{along.x, along.y, delta.z});
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 origin = position();
  Vec3 scale = lossyScale();
  Vec2 offset = engine::Rotate({local.x * scale.x, local.y * scale.y}, rotation());
  return {origin.x + offset.x, origin.y + offset.y, origin.z + local.z * scale.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 origin = position();
  Vec3 scale = lossyScale();
  Vec2 offset = engine::Rotate({world.x - origin.x, world.y - origin.y}, -rotation());
  // An axis scaled to 0 cannot be inverted; it gives 0 instead of infinity or NaN.
  auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {divide(offset.x, scale.x), divide(offset.y, scale.y),
          divide(world.z - origin.z, scale.z)};
}

void Transform::MarkChanged(bool scaled) {
  ++poseVersion_;
  if (scaled) ++scaleVersion_;
  worldDirty_ = true;
  // Signal forgets the waiters as it resumes them, so each must call ResumeOn again to hear of a
  // later change.
  if (hasWaiters()) gameObject().world().Signal(*this);
  for (Transform* child : children_) child->MarkChanged(scaled);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A transform can't go under itself or a descendant: the cycle would make the walks through the
  // tree endless.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Read while the old parent is still linked, as the world pose depends on it.
  Vec3 worldPosition = position();
  float worldRotation = rotation();
  Vec3 worldScale = lossyScale();

  World& world = gameObject().world();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    std::erase(world.roots_, &gameObject());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    world.roots_.push_back(&gameObject());
  }

  if (worldPositionStays) {
    if (parent_) {
      Vec3 parentScale = parent_->lossyScale();
      auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
      // World scale 6 under a parent of scale 2 becomes local scale 3.
      localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                     divide(worldScale.z, parentScale.z)};
    } else {
      localScale_ = worldScale;
    }
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  MarkChanged(false);
  // The scale version moves only when the world scale came out different, for example when the
  // local scale was kept under a parent of another scale.
  if (lossyScale() != worldScale) MarkChanged(true);

  GameObject& object = gameObject();
  bool active = object.activeSelf() && (!parent_ || parent_->gameObject().activeInHierarchy());
  if (active != object.activeInHierarchy()) object.PropagateActive(active);
}

Transform* Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return at;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    // "Arm/Hand" takes the first child named Arm, then looks for Hand below it; it does not go
    // back to try a second Arm.
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->gameObject().name == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  auto indexIn = [](const auto& list, const auto* item) {
    return static_cast<int>(std::find(list.begin(), list.end(), item) - list.begin());
  };
  return parent_ ? indexIn(parent_->children_, this)
                 : indexIn(gameObject().world().roots(), &gameObject());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    // The index counts places after the removal: moving A to 1 in A, B, C leaves B, C and then
    // gives B, A, C.
    std::erase(list, item);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else {
    move(gameObject().world().roots_, &gameObject());
  }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at the transform itself, so it counts as its own child; SetParent's cycle
  // check covers both cases.
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
