#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace engine {

/// A batch of coloured triangles in window pixels, built shape by shape.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }

  /// A filled convex polygon (either winding) with an anti-aliased rim one pixel wide.
  void AddConvex(const Vec2* points, int count, const Color& color);
  /// A thick segment from a to b.
  void AddLine(Vec2 a, Vec2 b, float width, const Color& color);
  /// An axis-aligned rectangle with optionally rounded corners.
  void AddRect(const PixelRect& rect, const Color& color, float cornerRadius = 0);
  /// An axis-aligned rectangle shaded from `top` at its upper edge to `bottom` at its lower.
  void AddGradientRect(const PixelRect& rect, const Color& top, const Color& bottom);

  void DrawTo(Renderer& renderer) const {
    if (!empty()) {
      renderer.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                             static_cast<int>(indices.size()));
    }
  }

 private:
  std::vector<Vec2> unique_;  // AddConvex's outline without repeated points
};

/// Outline points of shapes, in any 2D space (counter-clockwise in a y-up space).
namespace outline {
/// Segments for a round edge of the given radius in pixels (smooth but not wasteful).
int SegmentsFor(float radiusPixels);
void Ellipse(Vec2 center, Vec2 radii, int segments, std::vector<Vec2>& out);
/// A stadium: a box of the given size whose shorter sides are half circles.
void Capsule(Vec2 size, int segmentsPerEnd, std::vector<Vec2>& out);
}  // namespace outline

}  // namespace engine
