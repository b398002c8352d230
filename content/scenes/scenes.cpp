#include "content/scenes/scenes.h"

#include "engine/core/world.h"

namespace content {

void RegisterScenes(engine::World& world) {
  world.scenes().Register("Sandbox", BuildSandbox, 0);
  world.scenes().Register("Figure Lab", BuildFigureLab);
}

}  // namespace content
