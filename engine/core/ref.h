#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {

/// Weak reference to an object or component owned by someone else. It reads as empty
/// once its target has been destroyed, so a stale field never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  Ref(T* target) { Reset(target); }  // NOLINT: taking a raw pointer is the common case
  Ref(T& target) { Reset(&target); }  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {  // NOLINT: an upcast keeps the same target
    Reset(other.get());
  }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
  }

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
