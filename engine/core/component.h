#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Sequence;
class Collider2D;
class Joint2D;
struct Collision2D;
struct Scene;

using SequenceId = uint64_t;

/// Behaviour attached to a game object. Every hook defaults to nothing; override the ones the
/// component needs. Hooks are public so the engine can tell at compile time which ones a
/// class implements and calls only those every frame.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
  void SetEnabled(bool enabled);
  /// True between OnEnable and OnDisable: enabled, awake and on an active object.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  /// True once Destroy (without delay) has been asked for this component or its object.
  bool destroyRequested() const;
  /// Some component waits to be resumed by this one's World::Signal.
  bool hasWaiters() const { return hasWaiters_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts a timed sequence owned by this component. It runs at once up to its first wait
  /// and ends when the component or its object is disabled or destroyed.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnJointBreak2D(Joint2D& /*joint*/) {}

  /// A scene has finished loading (its objects are awake).
  virtual void OnSceneLoaded(const Scene& /*scene*/) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool activeAndEnabled_ = false;
  bool pendingAwake_ = false;
  bool destroyRequested_ = false;
  bool dead_ = false;       // hooks have run; memory goes at the next sweep
  uint8_t hooks_ = 0;       // which per-frame and physics hooks the concrete class implements
  bool suspended_ = false;  // left out of the per-frame and physics calls (World::Suspend)
  bool hasWaiters_ = false;
  uint8_t listed_ = 0;     // the per-frame hook lists that hold it now
  bool hooksRun_ = false;  // the walks call its per-frame hooks (see UpdateHooksRun)
  uint64_t serial_ = 0;    // creation order, which the per-frame hook lists keep

  // One flag for the walks to test: active and enabled, started and not suspended.
  void UpdateHooksRun() { hooksRun_ = activeAndEnabled_ && started_ && !suspended_; }
};

/// Bits of Component::hooks_.
enum ComponentHook : uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kHookTrigger = 8,      // any of the OnTrigger...2D hooks
  kHookCollision = 16,   // any of the OnCollision...2D hooks
  kHookJointBreak = 32,  // OnJointBreak2D
};

/// The per-frame and physics hooks that T declares itself or inherits from a class other
/// than Component.
template <class T>
constexpr uint8_t ImplementedHooks() {
  using Trigger = void (Component::*)(Collider2D&);
  using Collision = void (Component::*)(const Collision2D&);
  uint8_t hooks = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger> ||
      !std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger> ||
      !std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>) {
    hooks |= kHookTrigger;
  }
  if (!std::is_same_v<decltype(&T::OnCollisionEnter2D), Collision> ||
      !std::is_same_v<decltype(&T::OnCollisionStay2D), Collision> ||
      !std::is_same_v<decltype(&T::OnCollisionExit2D), Collision>) {
    hooks |= kHookCollision;
  }
  if (!std::is_same_v<decltype(&T::OnJointBreak2D), void (Component::*)(Joint2D&)>) {
    hooks |= kHookJointBreak;
  }
  return hooks;
}

}  // namespace engine
