/*
 * Keeps the list of enabled drawables and draws them through the main camera each frame. Drawables
 * share one mesh, which is flushed whenever one asks and once at the end.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

void WorldDrawable::OnEnable() {
  world().Get<RenderSystem>().drawables_.push_back(this);
}

void WorldDrawable::OnDisable() {
  std::erase(world().Get<RenderSystem>().drawables_, this);
}

RenderSystem::RenderSystem()
    : WorldSystem(SystemPhase::kRender), renderer_(std::make_unique<NullRenderer>()) {}

void RenderSystem::RenderWorld() {
  for (Camera* camera : cameras_) {
    // Zoom is applied before the headless return, so camera conversions also work without a
    // display.
    if (auto* pixelPerfect = camera->GetComponent<PixelPerfectCamera>()) pixelPerfect->Apply();
  }
  if (!renderer_->drawsPixels()) return;
  Camera* camera = mainCamera();
  renderer_->SetClip({});
  renderer_->Clear(camera ? camera->backgroundColor : Color::Black());
  if (!camera) return;

  // Sorting a copy leaves drawables_ in enabling order, which the stable sort uses for ties.
  sorted_ = drawables_;
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const WorldDrawable* a, const WorldDrawable* b) {
                     return a->sortingOrder < b->sortingOrder;
                   });
  mesh_.Clear();
  DrawContext context{*renderer_, mesh_, camera->View()};
  for (WorldDrawable* drawable : sorted_) drawable->Draw(context);
  // Sends the geometry collected since the last flush, which would otherwise not appear.
  context.FlushMesh();
}

}  // namespace engine
