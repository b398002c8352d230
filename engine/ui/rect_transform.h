#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A rectangle in canvas units: origin bottom-left, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  bool Contains(Vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  /// The overlap of two rectangles (zero-sized when they are apart).
  Rect Intersect(const Rect& o) const;
};

/// Places a UI object inside its parent's rectangle. The anchors are fractions of the
/// parent rectangle (equal anchors: a fixed-size box; apart: the box stretches with the
/// parent); the pivot is the point of this box that sits at anchoredPosition from the
/// anchors; sizeDelta is the size beyond the anchors' span. All in canvas units.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  /// Fills the parent completely, inset by `inset` on every side.
  void Stretch(float inset = 0);
  /// A fixed-size box whose anchor and pivot are the same point of the parent.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  /// The rectangle from the last UI layout (canvas units) and in screen pixels (y up).
  const Rect& rect() const { return rect_; }
  Rect screenRect() const;
  /// Canvas units to screen pixels at the last layout.
  float canvasScale() const { return scale_; }

  /// This box inside a parent rectangle.
  Rect Compute(const Rect& parent) const;

 private:
  friend class UISystem;
  Rect rect_;
  float scale_ = 1;  // canvas scale at the last layout
};

}  // namespace engine
