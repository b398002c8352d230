#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

struct Prefab;

/// A scene object: name, tag, layer, active flag, a Transform and components.
/// Objects are created and owned by their World (World::CreateObject, World::Instantiate).
class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object; the hooks of every component below it follow.
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }
  bool destroyRequested() const { return destroyRequested_; }
  /// Every ComponentHook bit of the components ever added (a removed one may leave its bits):
  /// where none wants a physics notice, the physics skips the object.
  uint8_t componentHooks() const { return componentHooks_; }
  /// The template this object was instantiated from (roots of copies only).
  const Prefab* prefab() const { return prefab_; }

  /// Adds a component; it wakes at once when the object is active, or when the object
  /// first becomes active. Inside a template or scene builder it wakes after the build.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), ImplementedHooks<T>());
    return added;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get()); found && !component->dead_) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->dead_) {
        found.push_back(match);
      }
    }
    return found;
  }

  /// This object's component, or the nearest ancestor's.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* at = transform_; at; at = at->parent()) {
      const GameObject& object = at->gameObject();
      if (!includeInactive && !object.activeInHierarchy()) continue;
      if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  /// Components on this object and every descendant, in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component, uint8_t hooks);
  void PropagateActive(bool active);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->dead_) {
        found.push_back(match);
      }
    }
    for (Transform* child : transform_->children()) {
      child->gameObject().CollectInChildren(found, includeInactive);
    }
  }

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  const Prefab* prefab_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool dead_ = false;
  bool survivesLoads_ = false;
  uint8_t componentHooks_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
