/*
 * Fills the whole view with a gradient, independent of the camera's position.
 */
#include "engine/render/backdrop.h"

namespace engine {

void Backdrop::Draw(DrawContext& context) {
  context.mesh.AddGradientRect({0, 0, context.view.width, context.view.height}, top, bottom);
}

}  // namespace engine
