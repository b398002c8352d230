/*
 * Keeps templates in a map sorted by path, which lets a folder be listed as one run of
 * neighbouring entries.
 */
#include "engine/core/resources.h"

namespace engine {

const Prefab& Resources::Register(std::string path, std::function<void(GameObject& root)> build,
                                  Replication replication) {
  // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path becomes the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  Prefab& prefab = prefabs_[path];
  // Assigning into the existing entry keeps earlier pointers valid; they then see the new
  // template.
  prefab = Prefab{path, std::move(name), std::move(build), replication == Replication::kNetworked};
  return prefab;
}

const Prefab* Resources::Load(std::string_view path) const {
  auto it = prefabs_.find(path);
  return it == prefabs_.end() ? nullptr : &it->second;
}

std::vector<const Prefab*> Resources::LoadAll(std::string_view folder,
                                              bool includeSubfolders) const {
  std::string prefix(folder);
  // The slash stops "Level" from matching "Levels/Crate"; an empty folder matches every path.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<const Prefab*> found;
  for (auto it = prefabs_.lower_bound(prefix); it != prefabs_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    bool inSubfolder = it->first.find('/', prefix.size()) != std::string::npos;
    if (includeSubfolders || !inSubfolder) found.push_back(&it->second);
  }
  return found;
}

}  // namespace engine
