#include "content/scenes/scenes.h"

#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"

namespace content {

namespace {

// Every scene keeps the one level manager, so it exists from the first scene on whichever
// scene that is.
void Register(engine::World& world, const char* name, void (*build)(engine::World&),
              int buildIndex = -1) {
  world.scenes().Register(
      name,
      [build](engine::World& w) {
        EnsureLevelManager(w);
        build(w);
      },
      buildIndex);
}

}  // namespace

void RegisterScenes(engine::World& world) {
  Register(world, "Sandbox", BuildSandbox, 0);
  Register(world, "Level Editor", BuildLevelEditor, 1);
  Register(world, "Figure Lab", BuildFigureLab);
  Register(world, kSandboxArena, BuildSandboxArena);
  Register(world, kWeaponsRange, BuildWeaponsRange);
  Register(world, kWorkshop, BuildWorkshop);
}

}  // namespace content
