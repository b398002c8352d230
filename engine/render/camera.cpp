/*
 * Registers cameras with the render system while enabled and converts between world units and
 * screen pixels. The conversions go through View, which combines the camera's position with the
 * current screen size.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Camera* Camera::main(World& world) {
  return world.Get<RenderSystem>().mainCamera();
}

float Camera::pixelsPerUnit() const {
  float height = world().Get<RenderSystem>().screenSize().y;
  // The floor avoids dividing by zero when the visible height is 0.
  return height / std::max(visibleHeight(), 1e-6f);
}

WorldView Camera::View() const {
  Vec2 screen = world().Get<RenderSystem>().screenSize();
  return {transform().position().xy(), pixelsPerUnit(), screen.x, screen.y};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  WorldView view = View();
  Vec2 pixels = view.ToPixels(world.xy());
  // View pixels count y the other way up, so it is flipped to match what ScreenToWorldPoint
  // expects.
  return {pixels.x, view.height - pixels.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  WorldView view = View();
  // With the centre at x 0, a width of 800 and 100 pixels per unit, screen x 600 gives 2.
  return {view.center.x + (screen.x - view.width * 0.5f) / view.pixelsPerUnit,
          view.center.y + (screen.y - view.height * 0.5f) / view.pixelsPerUnit, 0};
}

void Camera::OnEnable() {
  world().Get<RenderSystem>().cameras_.push_back(this);
}
void Camera::OnDisable() {
  std::erase(world().Get<RenderSystem>().cameras_, this);
}

void PixelPerfectCamera::Apply() {
  Camera* camera = GetComponent<Camera>();
  if (!camera || assetsPPU <= 0) return;
  float height = referenceHeight > 0 ? static_cast<float>(referenceHeight)
                                     : world().Get<RenderSystem>().screenSize().y;
  // The size is half the height in units: 180 pixels at 16 per unit give 5.625.
  camera->orthographicSize = height / static_cast<float>(assetsPPU) * 0.5f;
}

}  // namespace engine
