#include "content/scenes/scenes.h"

#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"

namespace content {

void RegisterScenes(engine::World& world) {
  world.scenes().Register("Sandbox", BuildSandbox, 0);
  world.scenes().Register("Figure Lab", BuildFigureLab);
  world.scenes().Register(kSandboxArena, BuildSandboxArena);
}

}  // namespace content
