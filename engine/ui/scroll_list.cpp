/*
 * Stacks child entries from the top and shifts them by a scroll offset. Wheel and drag both go
 * through SetScroll, which holds the offset between zero and the height that does not fit, and
 * PlaceChildren repeats that clamp at each layout.
 */
#include "engine/ui/scroll_list.h"

#include "engine/core/game_object.h"

namespace engine {

float ScrollList::contentHeight() const {
  float height = 2 * padding;
  int count = 0;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    RectTransform* box = child->gameObject().GetComponent<RectTransform>();
    height += box ? box->sizeDelta.y : 40;
    ++count;
  }
  // Gaps lie only between active entries: three of 40 with the default 8s need 16 + 120 + 16 =
  // 152.
  return height + spacing * static_cast<float>(std::max(0, count - 1));
}

void ScrollList::SetScroll(float scroll) {
  float room = std::max(0.0f, contentHeight() - rect().height);
  scroll_ = math::Clamp(scroll, 0, room);
}

std::vector<Rect> ScrollList::PlaceChildren(const Rect& listRect) {
  SetScroll(scroll_);  // the entries may have changed since the last frame
  std::vector<Rect> slots;
  float top = listRect.y + listRect.height - padding + scroll_;
  for (Transform* child : transform().children()) {
    RectTransform* box = child->gameObject().GetComponent<RectTransform>();
    float height = box ? box->sizeDelta.y : 40;
    // An inactive child still gets a slot, because the layout matches slots to children by index.
    if (!child->gameObject().activeSelf()) height = 0;
    slots.push_back({listRect.x + padding, top - height, listRect.width - 2 * padding, height});
    if (height > 0) top -= height + spacing;
  }
  return slots;
}

void ScrollList::OnDrag(const PointerEvent& event) {
  // y points up, so dragging upward raises scroll_ and reveals later entries.
  ScrollBy(event.position.y - dragFrom_);
  dragFrom_ = event.position.y;
}

void ScrollList::Draw(UIDrawContext& context) {
  const Rect& box = rect();
  context.FillRect(box, color, 6);
  float content = contentHeight();
  if (content <= box.height) return;
  // A thin bar at the right edge shows where the view is.
  float barHeight = box.height * box.height / content;
  // With a box of 200 and content of 400 the bar is 100 high; at scroll 200 its top sits 100 below
  // the box's top.
  float barTop = box.y + box.height - (box.height - barHeight) * scroll_ / (content - box.height);
  context.FillRect({box.x + box.width - 6, barTop - barHeight, 4, barHeight}, Color(1, 1, 1, 0.5f), 2);
}

}  // namespace engine
