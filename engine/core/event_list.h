#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

/// An ordered list of listener calls wired by a scene or template; Invoke calls them in order.
class EventList {
 public:
  void Add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  /// Calls `method` on `target` while the target lives; a destroyed target is skipped.
  template <class T>
  void Add(T& target, void (T::*method)()) {
    Ref<T> ref(&target);
    listeners_.push_back([ref, method] {
      if (T* alive = ref.get()) (alive->*method)();
    });
  }

  /// Calls the listeners wired so far, in order. One a listener adds is called from the next
  /// Invoke on.
  void Invoke() const {
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) listeners_[i]();
  }

  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

 private:
  // A deque: adding keeps the listener being called where it is.
  std::deque<std::function<void()>> listeners_;
};

}  // namespace engine
