#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace engine {

/// A vertical list of menu entries: its children are stacked from the top, each as tall as
/// its RectTransform's sizeDelta.y and as wide as the list, and clipped to the list. The
/// wheel over it or a drag on its background scrolls it.
class ScrollList final : public Widget {
 public:
  float spacing = 8;
  float padding = 8;
  float wheelStep = 40;
  Color color = Color::Bytes(20, 24, 32, 160);

  float scroll() const { return scroll_; }
  /// Scrolls down by a positive amount, kept within the content.
  void ScrollBy(float amount) { SetScroll(scroll_ + amount); }
  void SetScroll(float scroll);
  /// Height of all entries with their spacing and padding.
  float contentHeight() const;

  /// Slots for the children in list order (called by the layout).
  std::vector<Rect> PlaceChildren(const Rect& listRect);

  void Draw(UIDrawContext& context) override;
  void OnPointerDown(const PointerEvent& event) override { dragFrom_ = event.position.y; }
  void OnDrag(const PointerEvent& event) override;

 private:
  float scroll_ = 0;
  float dragFrom_ = 0;
};

}  // namespace engine
