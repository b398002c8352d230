#pragma once

namespace engine {
class World;
}

namespace content {

/// The canvas above every scene (built once, kept across scenes): the network overlay in the
/// top-left corner and the notice line at the top.
void BuildScreenOverlay(engine::World& world);

}  // namespace content
