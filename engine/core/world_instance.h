#pragma once

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

/// The component of type T that woke last in a World, for one a scene holds once (a score
/// board, a notice line) and that others look up by World. It reads empty once that
/// component is gone.
template <class T>
struct WorldInstance {
  Ref<T> latest;

  static T* Of(World& world) { return PerWorld<WorldInstance>::Get(world).latest.get(); }
  /// Called from the component's Awake.
  static void Register(T& component) {
    PerWorld<WorldInstance>::Get(component.world()).latest.Reset(&component);
  }
};

}  // namespace engine
