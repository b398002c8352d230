/*
 * Keeps a table of scene builders by name, lists and looks up its entries, and turns a load
 * request by index into a pending name to be acted on later.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder, int buildIndex) {
  // Registering a name again replaces its builder and index.
  builders_[std::move(name)] = Entry{std::move(builder), buildIndex};
}

std::vector<Scene> SceneManager::scenes() const {
  std::vector<Scene> list;
  for (const auto& [name, entry] : builders_) list.push_back({name, entry.buildIndex});
  std::stable_sort(list.begin(), list.end(), [](const Scene& a, const Scene& b) {
    // Indexes 2, -1, 0 sort as 0, 2, -1; equal ones keep the map's name order.
    if ((a.buildIndex < 0) != (b.buildIndex < 0)) return a.buildIndex >= 0;
    return a.buildIndex < b.buildIndex;
  });
  return list;
}

std::optional<Scene> SceneManager::FindByIndex(int buildIndex) const {
  for (const auto& [name, entry] : builders_) {
    if (entry.buildIndex == buildIndex && buildIndex >= 0) return Scene{name, buildIndex};
  }
  return std::nullopt;
}

void SceneManager::LoadScene(int buildIndex) {
  auto scene = FindByIndex(buildIndex);
  if (scene) {
    pending_ = scene->name;
  } else {
    pending_.reset();
    pendingUnknownIndex_ = buildIndex;
  }
}

}  // namespace engine
