/*
 * Turns anchors, pivot and offsets into a concrete rectangle. Compute is plain arithmetic over a
 * given parent, while screenRect reads the result UISystem stored at the last layout.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  // Rectangles that lie apart would give a negative size here, so it is held at zero.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

Rect RectTransform::Compute(const Rect& parent) const {
  Vec2 low{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vec2 high{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  float width = high.x - low.x + sizeDelta.x, height = high.y - low.y + sizeDelta.y;
  // Stretch(10) in a parent 200 wide at x 0: the width is 200 - 20 = 180 and the pivot lands at
  // 100, so x is 100 - 90 = 10.
  Vec2 pivotAt{low.x + (high.x - low.x) * pivot.x + anchoredPosition.x,
               low.y + (high.y - low.y) * pivot.y + anchoredPosition.y};
  return {pivotAt.x - pivot.x * width, pivotAt.y - pivot.y * height, width, height};
}

Rect RectTransform::screenRect() const {
  return {rect_.x * scale_, rect_.y * scale_, rect_.width * scale_, rect_.height * scale_};
}

}  // namespace engine
