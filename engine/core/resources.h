#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Whether a template's copies carry a NetworkIdentity on their root. It is stated when the
/// template is registered, so nobody has to build a copy to find out.
enum class Replication { kPlain, kNetworked };

/// A template: a named builder that fills a fresh root object with components and children.
struct Prefab {
  std::string path;  // "Level Prefabs/Crate"; also the network asset id
  std::string name;  // the last part of the path
  std::function<void(GameObject& root)> build;
  /// Its copies are networked objects: the server spawns them, clients follow.
  bool networked = false;
};

/// The World's templates, by path.
class Resources {
 public:
  /// Registers (or replaces) the template at `path`; returns it.
  const Prefab& Register(std::string path, std::function<void(GameObject& root)> build,
                         Replication replication = Replication::kPlain);
  /// The template at `path`, or nullptr.
  const Prefab* Load(std::string_view path) const;
  /// The templates directly in `folder`, ordered by path; with `includeSubfolders` also
  /// those of every folder below it. A template is saved and found by its folder and name,
  /// so folders that list their templates for placing ("Level Prefabs") are kept flat.
  std::vector<const Prefab*> LoadAll(std::string_view folder, bool includeSubfolders = false) const;

 private:
  std::map<std::string, Prefab, std::less<>> prefabs_;  // node-stable: callers keep pointers
};

}  // namespace engine
