#include "content/content.h"

#include "content/scenes/scenes.h"

namespace content {

void Install(engine::World& world) { RegisterScenes(world); }

}  // namespace content
