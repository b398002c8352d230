#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

struct Scene {
  std::string name;
  int buildIndex = -1;  // -1: not in the build list, loadable by name only
};

/// Builds a scene's objects into the World.
using SceneBuilder = std::function<void(World&)>;

/// Registered scenes and the active one. A load asked for during a frame happens at the
/// start of the next World::Tick, never in the middle of an update loop.
class SceneManager {
 public:
  void Register(std::string name, SceneBuilder builder, int buildIndex = -1);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  /// Registered scenes, those with a build index first (by index), then the others by name.
  std::vector<Scene> scenes() const;
  std::optional<Scene> FindByIndex(int buildIndex) const;

  void LoadScene(const std::string& name) { pending_ = name; }
  /// Loads the scene with this build index; an unknown index logs an error at load time.
  void LoadScene(int buildIndex);
  bool loadPending() const { return pending_.has_value() || pendingUnknownIndex_.has_value(); }

  const Scene& activeScene() const { return active_; }

 private:
  friend class World;
  struct Entry {
    SceneBuilder builder;
    int buildIndex;
  };

  std::map<std::string, Entry> builders_;
  std::optional<std::string> pending_;
  std::optional<int> pendingUnknownIndex_;  // reported at load time
  Scene active_;
};

}  // namespace engine
