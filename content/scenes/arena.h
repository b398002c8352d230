#pragma once

#include "engine/render/color.h"

namespace engine {
class World;
}

namespace content {

/// What every arena opens with: the camera, the touch overlay, an even `sky` over the whole
/// window and `earthWidth` of `earth` under a ground whose top is at y = 0.
void BeginArena(engine::World& world, engine::Color sky, engine::Color earth, float earthWidth);

}  // namespace content
