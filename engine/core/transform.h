#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Position, rotation (degrees about the view axis, counter-clockwise) and scale of an object,
/// relative to its parent. Children keep their order (the hierarchy order).
class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vec3 scale);

  Vec3 position() const;
  float rotation() const;
  /// World scale as the product of the local scales up the hierarchy.
  Vec3 lossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(float degrees);
  void SetPositionAndRotation(Vec3 position, float degrees);

  /// The object's rotated local x and y axes in world space.
  Vec2 right() const;
  Vec2 up() const;

  /// Moves along the object's own axes.
  void Translate(Vec3 delta);
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformDirection(Vec2 local) const { return engine::Rotate(local, rotation()); }

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  /// A child by name, or a descendant by a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& ancestor) const;

  /// Counts the changes of this transform's world pose, its own moves and its ancestors'.
  /// Each reader keeps the count it last acted on and compares, so readers never steal each
  /// other's news.
  uint32_t poseVersion() const { return poseVersion_; }
  /// Counts the changes of its world scale (lossyScale), its own and its ancestors'.
  uint32_t scaleVersion() const { return scaleVersion_; }  // modulo 2^16, compared for change

 private:
  friend class World;
  friend class GameObject;
  void MarkChanged(bool scaled = false);
  /// Recomputes the cached world pose after a change to this transform or an ancestor.
  void UpdateWorld() const;

  // The two small fields first: they fit in the base class's tail padding, which keeps a
  // Transform as small as before the counters (a tick's objects stay packed together).
  mutable bool worldDirty_ = true;
  uint16_t scaleVersion_ = 1;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t poseVersion_ = 1;

  mutable Vec3 worldPosition_;
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
