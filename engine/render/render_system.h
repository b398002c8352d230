#pragma once

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;

/// The camera's mapping from world units to window pixels for one frame.
struct WorldView {
  Vec2 center;
  float pixelsPerUnit = 1;
  float width = 0, height = 0;  // window pixels

  /// World point to window pixels (origin top-left, y down).
  Vec2 ToPixels(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + width * 0.5f,
            height * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
};

/// What a world-space part draws into. Geometry collects in `mesh`; call FlushMesh before
/// drawing text so later shapes stay on top of earlier text.
struct DrawContext {
  Renderer& renderer;
  Mesh& mesh;
  WorldView view;
  void FlushMesh() {
    mesh.DrawTo(renderer);
    mesh.Clear();
  }
};

/// Base of world-space parts: drawn in ascending sortingOrder, ties in the order they
/// were enabled.
class WorldDrawable : public Component {
 public:
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
  virtual void Draw(DrawContext& context) = 0;
};

/// The World's drawing: owns the renderer (a null one until the app gives a real one),
/// draws every world-space part through the main camera in OnRender. The UI draws after it;
/// the app presents the frame after the World's tick.
class RenderSystem final : public WorldSystem {
 public:
  RenderSystem();

  Renderer& renderer() { return *renderer_; }
  void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  Vec2 screenSize() const {
    return {static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
  }

  /// The first enabled camera, or null.
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

  /// Draws the world now (OnRender calls it).
  void RenderWorld();
  void OnRender() override { RenderWorld(); }

 private:
  friend class WorldDrawable;
  friend class Camera;

  std::unique_ptr<Renderer> renderer_;
  std::vector<WorldDrawable*> drawables_;
  std::vector<WorldDrawable*> sorted_;
  std::vector<Camera*> cameras_;
  Mesh mesh_;
};

}  // namespace engine
