// World: loading a scene in place of the current one.

#include <utility>

#include "engine/core/world.h"

namespace engine {

// Expects a pending name or an unknown index, since past this first branch pending_ is
// dereferenced unchecked. A name wins over a bad index, and each failure returns before unloading
// begins, leaving the current scene in place.
void World::LoadPendingScene() {
  if (auto index = std::exchange(scenes_.pendingUnknownIndex_, std::nullopt);
      index && !scenes_.pending_) {
    log_.Error("Scene with build index " + std::to_string(*index) +
               " couldn't be loaded because it is not in the build list");
    return;
  }
  std::string name = *scenes_.pending_;
  // Cleared before the hooks and the builder run, so a load they request stays pending instead of
  // being wiped.
  scenes_.pending_.reset();
  auto entry = scenes_.builders_.find(name);
  if (entry == scenes_.builders_.end()) {
    log_.Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  ForEachSystem([](WorldSystem& system) { system.OnSceneUnloading(); });

  std::vector<GameObject*> leaving;
  for (GameObject* root : roots_) {
    if (!root->survivesLoads_) leaving.push_back(root);
  }
  DestroyNow(leaving, {});

  scenes_.active_ = Scene{name, entry->second.buildIndex};
  SceneBuilder builder = entry->second.builder;  // a copy: the builder may register scenes
  Build([&] { builder(*this); });

  Scene loaded = scenes_.active_;
  // Gathered first because a handler may create or destroy objects; the check below skips
  // components that an earlier handler killed or disabled.
  std::vector<Component*> listeners;
  for (GameObject* root : roots_) {
    for (Component* component : root->GetComponentsInChildren<Component>()) {
      listeners.push_back(component);
    }
  }
  for (Component* component : listeners) {
    if (component->activeAndEnabled_ && !component->dead_) component->OnSceneLoaded(loaded);
  }
}

}  // namespace engine
