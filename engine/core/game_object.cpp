/*
 * Keeps a game object's components and its active state, passing changes down the hierarchy. An
 * object is active in the hierarchy only when its own flag and its parent's state both are, and
 * each change makes the world refresh the components.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), world_(&world) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  // The transform bypasses Attach, so it is marked awake here and never registered with the world.
  transform->awoken_ = true;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  bool now = active && (!parent || parent->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) PropagateActive(now);
}

void GameObject::PropagateActive(bool active) {
  World::Scope scope(*world_);
  activeInHierarchy_ = active;
  // Indexes, not iterators: a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) world_->Refresh(*components_[i]);
  for (size_t i = 0; i < transform_->children_.size(); ++i) {
    GameObject& child = transform_->children_[i]->gameObject();
    // A child switched off itself stays off, along with its subtree. The member is read again, not
    // the parameter, since a hook may have changed it meanwhile.
    if (child.activeSelf_ && child.activeInHierarchy_ != activeInHierarchy_) {
      child.PropagateActive(activeInHierarchy_);
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
  component->gameObject_ = this;
  component->hooks_ = hooks;
  componentHooks_ |= hooks;
  Component& added = *component;
  components_.push_back(std::move(component));
  world_->RegisterComponent(added, hooks);
}

}  // namespace engine
