#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFor(Vec2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blending in log space keeps a window twice as wide and half as tall at scale 1.
  float byWidth = std::log2(std::max(screenSize.x, 1.0f) / referenceResolution.x);
  float byHeight = std::log2(std::max(screenSize.y, 1.0f) / referenceResolution.y);
  float match = math::Clamp01(matchWidthOrHeight);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::OnEnable() { world().Get<UISystem>().canvases_.push_back(this); }
void Canvas::OnDisable() { std::erase(world().Get<UISystem>().canvases_, this); }

}  // namespace engine
