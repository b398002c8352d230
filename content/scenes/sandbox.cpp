#include "content/scenes/scenes.h"
#include "engine/core/world.h"

namespace content {

// A scene that shows one of every kind of engine part.
void BuildSandbox(engine::World& world) { world.CreateObject("Ground"); }

}  // namespace content
