/*
 * Lays out the canvases, routes pointer, wheel, key and controller input to widgets, and draws
 * them. The work rests on entries_, a flat list in drawing order that Layout rebuilds: drawing
 * walks it forwards, hit tests walk it backwards so the top-most widget wins. A frame begins with
 * layout, then pointers, wheel, dialog focus, navigation and the focused widget's keys; rendering
 * lays out once more. Focus, pointer captures and the open dropdown last from frame to frame.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/widget.h"

namespace engine {

// Input and drawing come first in the World's system order: the UI reads this frame's
// input and draws over the world.
UISystem::UISystem(World& world)
    : WorldSystem(SystemPhase::kInterface),
      input_(world.Get<Input>()),
      render_(world.Get<RenderSystem>()) {}

void UISystem::Layout() {
  entries_.clear();
  // Canvases with equal sorting orders keep their relative order. The position after sorting
  // becomes each entry's layer, which NavigationStops uses to index canvases_, so the two must
  // stay in step.
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Vec2 screen = render_.screenSize();
  for (size_t layer = 0; layer < canvases_.size(); ++layer) {
    float scale = canvases_[layer]->ScaleFor(screen);
    Rect root{0, 0, screen.x / scale, screen.y / scale};
    LayoutObject(canvases_[layer]->gameObject(), root, root, scale, static_cast<int>(layer));
  }
}

// Adds an object's own widgets before those of its children, so children are drawn over their
// parent. An inactive object ends the walk for its whole subtree.
void UISystem::LayoutObject(GameObject& object, const Rect& parentRect, const Rect& clip,
                            float scale, int layer) {
  if (!object.activeInHierarchy()) return;
  // Unless touch is the device in use, a touch control drops its object and everything under it
  // from the layout.
  if (input_.deviceInUse() != Input::Device::kTouch) {
    for (Widget* widget : object.GetComponents<Widget>()) {
      if (widget->touchControl) return;
    }
  }
  Rect rect = parentRect;
  if (RectTransform* box = object.GetComponent<RectTransform>()) {
    box->rect_ = box->Compute(parentRect);
    box->scale_ = scale;
    rect = box->rect_;
  }
  for (Widget* widget : object.GetComponents<Widget>()) {
    if (widget->isActiveAndEnabled()) entries_.push_back({widget, clip, scale, layer});
  }
  const auto& children = object.transform().children();
  if (ScrollList* list = object.GetComponent<ScrollList>(); list && list->isActiveAndEnabled()) {
    // Entries are clipped by the list and by whatever already clips the list, so a nested list
    // cannot show outside the outer one.
    Rect inner = clip.Intersect(rect);
    std::vector<Rect> placed = list->PlaceChildren(rect);
    for (size_t i = 0; i < children.size(); ++i) {
      GameObject& child = children[i]->gameObject();
      // The list decides where its entries go; their own anchors only place their insides.
      if (RectTransform* box = child.GetComponent<RectTransform>()) {
        Rect slot = placed[i];
        // With a zero-sized parent at the slot's corner, Compute returns the slot itself: for a
        // slot at (8, 100) of 184 x 40 the anchors span nothing, so sizeDelta is the whole size
        // and the pivot stays at the corner.
        box->anchorMin = box->anchorMax = box->pivot = {0, 0};
        box->anchoredPosition = {};
        box->sizeDelta = {slot.width, slot.height};
        LayoutObject(child, {slot.x, slot.y, 0, 0}, inner, scale, layer);
      } else {
        LayoutObject(child, placed[i], inner, scale, layer);
      }
    }
    return;
  }
  for (Transform* child : children) LayoutObject(child->gameObject(), rect, clip, scale, layer);
}

Widget* UISystem::WidgetAt(Vec2 screenPoint) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Widget* widget = it->widget;
    if (!widget->raycastTarget || !widget->isActiveAndEnabled()) continue;
    // Rectangles are in canvas units and canvases can differ in scale, so the point is converted
    // for each entry.
    Vec2 point = screenPoint / it->scale;
    if (it->clip.Contains(point) && widget->rect().Contains(point)) return widget;
  }
  return nullptr;
}

// Gives -1 for a widget that is not in the current layout, and for null, which OnRender passes
// when no list is open.
int UISystem::LayerOf(const Widget* widget) const {
  for (const Entry& entry : entries_) {
    if (entry.widget == widget) return entry.layer;
  }
  return -1;
}

Widget* UISystem::CapturedBy(int pointerId) const {
  auto it = captures_.find(pointerId);
  return it == captures_.end() ? nullptr : it->second.get();
}

bool UISystem::IsCaptured(const Widget* widget) const {
  for (const auto& [id, captured] : captures_) {
    if (captured.get() == widget) return true;
  }
  return false;
}

void UISystem::SetFocus(Widget* widget) {
  Widget* previous = focused_.get();
  if (previous == widget) return;
  // The focus moves before the old widget is told, so its OnFocusLost sees the new state and a
  // SetFocus made there is not overwritten.
  focused_.Reset(widget);
  if (previous) previous->OnFocusLost();
}

void UISystem::SetOpenDropdown(Dropdown* dropdown) {
  Dropdown* previous = openDropdown_.get();
  openDropdown_.Reset(dropdown);
  if (previous && previous != dropdown) previous->Hide();
}

// Ends focus and captures, so no later drag, release or key is sent to this widget through them. A
// widget that had the focus still gets OnFocusLost.
void UISystem::Forget(Widget& widget) {
  if (focused_.get() == &widget) {
    focused_.Reset();
    widget.OnFocusLost();
  }
  std::erase_if(captures_, [&](auto& entry) { return entry.second.get() == &widget; });
}

void UISystem::OnFrameBegin() {
  Layout();
  HandlePointers(input_);
  HandleScroll(input_);
  FocusOpenedDialog();
  HandleNavigation(input_);
  // A widget that had the keys this frame keeps them for the frame, even if it handed the
  // focus on while reading them.
  bool captured = false;
  if (Widget* widget = focused_.get()) {
    widget->OnKeyboard(input_);
    captured = widget->capturesKeyboard();
  }
  // The second test covers a widget that received the focus while the keys were being read.
  input_.keyboardCapturedByUI = captured || (focused_.get() && focused_->capturesKeyboard());
}

void UISystem::HandlePointers(Input& input) {
  bool mouseOverUI = false;
  hovered_.Reset();
  for (const Pointer& pointer : input.pointers()) {
    // An open list lies above its own canvas, below canvases drawn after it.
    Widget* under = WidgetAt(pointer.position);
    Dropdown* open = openDropdown_.get();
    if (open && open->PopupContains(pointer.position) &&
        (!under || LayerOf(under) <= LayerOf(open))) {
      under = open;
    }
    auto canvasEvent = [&](Widget* widget) {
      return PointerEvent{pointer.id, pointer.position / widget->canvasScale()};
    };

    if (pointer.pressedThisFrame) {
      if (open && under != open) {
        open->Hide();
        under = nullptr;  // the press that closes a list does nothing else
        // With no widget under the pointer any more, the mouse has to be marked here for the
        // closing press to count as the UI's.
        mouseOverUI = pointer.id == Input::kMousePointer || mouseOverUI;
      }
      // Comes before OnPointerDown, so the pressed widget can take the focus itself. KeyCapture
      // needs the notice in the frame of the press, when it can still read the button as pressed.
      if (focused_.get() && under != focused_.get()) SetFocus(nullptr);
      if (under) {
        // From here until release, drags and the release go to this widget wherever the pointer
        // is.
        captures_[pointer.id].Reset(under);
        under->OnPointerDown(canvasEvent(under));
      }
    }
    // Looked up after the press is handled, so a press and release within one frame still make a
    // click.
    Widget* captured = CapturedBy(pointer.id);
    if (captured && pointer.held && !pointer.pressedThisFrame)
      captured->OnDrag(canvasEvent(captured));
    if (pointer.releasedThisFrame) {
      if (captured) {
        PointerEvent event = canvasEvent(captured);
        captured->OnPointerUp(event);
        // OnPointerUp may have switched the widget off. The first test in the brackets accepts a
        // release on an open popup outside the dropdown's own rectangle, the second a release
        // where something else lies on top.
        if (captured->isActiveAndEnabled() &&
            (under == captured || captured->rect().Contains(event.position))) {
          captured->OnPointerClick(event);
          if (auto* selectable = dynamic_cast<Selectable*>(captured); selectable && selectable->interactable)
            onClick.Invoke();
        }
      }
      captures_.erase(pointer.id);
    }
    if (pointer.id == Input::kMousePointer) {
      hovered_.Reset(under);
      // A drag begun on the UI keeps the mouse with the UI after it leaves the widget.
      mouseOverUI = mouseOverUI || under != nullptr || captured != nullptr;
    }
  }
  input.pointerOverUI = mouseOverUI;
  if (mouseOverUI) {
    for (int button = 0; button < Input::kMouseButtons; ++button) {
      if (input.mouseButtonPressedRaw(button)) input.ClaimMouseButton(button);
    }
  }
}

void UISystem::HandleScroll(Input& input) {
  Vec2 scroll = input.rawScrollDelta();
  if (scroll.y == 0) return;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    auto* list = dynamic_cast<ScrollList*>(it->widget);
    if (!list) continue;
    Vec2 point = input.mousePosition() / it->scale;
    if (it->clip.Contains(point) && list->rect().Contains(point)) {
      // Walking backwards finds the top-most list under the mouse, and that one alone scrolls. A
      // wheel delta of 1 with the default step lowers the offset by 40, towards the top.
      list->ScrollBy(-scroll.y * list->wheelStep);
      return;
    }
  }
}

void UISystem::OnRender() {
  Renderer& renderer = render_.renderer();
  if (!renderer.drawsPixels()) return;
  // Objects may have changed since the frame began, so their rectangles are computed again before
  // drawing.
  Layout();
  mesh_.Clear();
  const float screenHeight = static_cast<float>(renderer.height());
  Dropdown* open = openDropdown_.get();
  const int openLayer = LayerOf(open);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    UIDrawContext context{renderer, mesh_, entry.scale, screenHeight, entry.clip};
    renderer.SetClip(context.ToPixels(entry.clip));
    entry.widget->Draw(context);
    if (entry.widget == focused_.get()) DrawFocusRing(context, *entry.widget);
    context.Flush();
    // Entries of one layer are contiguous. Drawing the popup after the last of them puts it over
    // its own canvas and under later ones, the same order HandlePointers uses for hits.
    bool lastOfLayer = i + 1 == entries_.size() || entries_[i + 1].layer != entry.layer;
    if (open && lastOfLayer && entry.layer == openLayer) DrawPopup(*open);
  }
  renderer.SetClip({});
}

void UISystem::DrawPopup(Dropdown& dropdown) {
  Renderer& renderer = render_.renderer();
  const Vec2 screen = render_.screenSize();
  const float scale = dropdown.canvasScale();
  UIDrawContext context{
      renderer, mesh_, scale, screen.y, {0, 0, screen.x / scale, screen.y / scale}};
  // The popup is drawn without the clip of any list that holds the dropdown, so it can extend past
  // it.
  renderer.SetClip({});
  dropdown.DrawPopup(context);
  context.Flush();
}

}  // namespace engine

namespace engine {

namespace {

bool IsInside(const GameObject& object, const GameObject& ancestor) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    if (&at->gameObject() == &ancestor) return true;
  }
  return false;
}

// Top to bottom, then left to right.
bool ReadsBefore(const Widget* a, const Widget* b) {
  constexpr float kSameRow = 4;
  const Rect& first = a->rect();
  const Rect& second = b->rect();
  float top = first.y + first.height, otherTop = second.y + second.height;
  if (std::abs(top - otherTop) > kSameRow) return top > otherTop;
  return first.x < second.x;
}

}  // namespace

Panel* UISystem::OpenDialog() const {
  Panel* dialog = nullptr;
  for (const Entry& entry : entries_) {
    auto* panel = dynamic_cast<Panel*>(entry.widget);
    // Later entries are drawn over earlier ones, so the last modal panel found is the top-most.
    if (panel && panel->modal) dialog = panel;
  }
  return dialog;
}

void UISystem::FocusOpenedDialog() {
  Panel* dialog = OpenDialog();
  // Acts only when the top-most dialog changes, so the user can move the focus away afterwards.
  // Closing is recorded as null, which makes the same dialog count as new when it is next shown.
  if (dialog == openDialog_.get()) return;
  openDialog_.Reset(dialog);
  if (!dialog) return;
  for (Widget* stop : NavigationStops()) {
    if (stop->capturesKeyboard()) {
      if (auto* field = dynamic_cast<InputField*>(stop)) field->ActivateInputField();
      return;
    }
  }
}

std::vector<Widget*> UISystem::NavigationStops() const {
  const Panel* dialog = OpenDialog();
  std::vector<Widget*> stops;
  for (const Entry& entry : entries_) {
    Widget* widget = entry.widget;
    if (!widget->navigable()) continue;
    // While a dialog is open only its contents are stops, whatever their canvas's
    // keyboardNavigation says.
    if (dialog ? !IsInside(widget->gameObject(), dialog->gameObject())
               : !canvases_[static_cast<size_t>(entry.layer)]->keyboardNavigation) {
      continue;
    }
    // Entries scrolled out of their list are skipped.
    if (entry.clip.Intersect(widget->rect()).height <= 0) continue;
    stops.push_back(widget);
  }
  std::stable_sort(stops.begin(), stops.end(), ReadsBefore);
  return stops;
}

void UISystem::HandleNavigation(Input& input) {
  Widget* current = focused_.get();
  bool typing = current && current->capturesKeyboard();
  bool back = input.GetKey(Key::kLeftShift) || input.GetKey(Key::kRightShift);
  FocusStep step;
  // Tab is read even while a widget captures the keyboard; arrows, Return and the controller do
  // not navigate or submit then.
  if (input.GetKeyDown(Key::kTab)) step = {back ? -1 : 1, false};
  if (!typing && step.direction == 0) step = KeyStep(input);
  if (!typing && step.direction == 0) step = PadStep(input);
  // A focused slider takes Left and Right for its value.
  if (step.sideways && current && !typing && current->OnSideways(step.direction)) step = {};
  bool padPress = input.GetPadButtonDown(PadButton::kA);
  bool submit = current && !typing && (input.GetKeyDown(Key::kReturn) || padPress);
  // A controller's A with nothing focused picks the first button.
  if (!current && padPress) step = {1, false};
  if (step.direction == 0 && !submit) return;
  std::vector<Widget*> stops = NavigationStops();
  auto at = std::find(stops.begin(), stops.end(), current);
  if (current && !typing && at == stops.end()) {
    // Focus left behind where navigation no longer goes (a dialog that closed) is dropped.
    SetFocus(nullptr);
    return;
  }
  if (submit) {
    current->OnSubmit();
    onClick.Invoke();
    return;
  }
  if (stops.empty()) return;
  int count = static_cast<int>(stops.size());
  // With no current stop, a forward step starts at the first and a backward one at the last.
  // Otherwise the index wraps: 4 stops, index 0 and direction -1 give (0 - 1 + 4) % 4 = 3.
  int index = at == stops.end() ? (step.direction > 0 ? 0 : count - 1)
                                : (static_cast<int>(at - stops.begin()) + step.direction + count) % count;
  SetFocus(stops[static_cast<size_t>(index)]);
}

UISystem::FocusStep UISystem::KeyStep(Input& input) {
  // Down and Right go forward, Up and Left back. The second field marks Left and Right, which
  // HandleNavigation offers to the focused widget's OnSideways first.
  if (input.GetKeyDown(Key::kDown)) return {1, false};
  if (input.GetKeyDown(Key::kRight)) return {1, true};
  if (input.GetKeyDown(Key::kUp)) return {-1, false};
  if (input.GetKeyDown(Key::kLeft)) return {-1, true};
  return {};
}

// The D-pad, and the left stick pushed past half way (once per push), step like the arrows.
UISystem::FocusStep UISystem::PadStep(Input& input) {
  if (input.GetPadButtonDown(PadButton::kDpadDown)) return {1, false};
  if (input.GetPadButtonDown(PadButton::kDpadRight)) return {1, true};
  if (input.GetPadButtonDown(PadButton::kDpadUp)) return {-1, false};
  if (input.GetPadButtonDown(PadButton::kDpadLeft)) return {-1, true};
  constexpr float kPushed = 0.5f;
  Vec2 stick = input.stick(0);
  FocusStep push;
  if (std::max(std::abs(stick.x), std::abs(stick.y)) > kPushed) {
    bool sideways = std::abs(stick.x) > std::abs(stick.y);
    push = sideways ? FocusStep{stick.x > 0 ? 1 : -1, true} : FocusStep{stick.y < 0 ? 1 : -1, false};
  }
  // Only a push that differs from the stored one steps: a stick held at 0.8 steps once, and again
  // after it falls back to half or less or changes direction.
  FocusStep step = push != stickPush_ ? push : FocusStep{};
  stickPush_ = push;
  return step;
}

void UISystem::DrawFocusRing(UIDrawContext& context, const Widget& widget) {
  constexpr float kRing = 3;
  const Rect& r = widget.rect();
  // Four strips just outside the widget. The horizontal ones include the corners and the vertical
  // ones leave them out, so a translucent colour is not blended twice there.
  context.FillRect({r.x - kRing, r.y - kRing, r.width + 2 * kRing, kRing}, focusRingColor);
  context.FillRect({r.x - kRing, r.y + r.height, r.width + 2 * kRing, kRing}, focusRingColor);
  context.FillRect({r.x - kRing, r.y, kRing, r.height}, focusRingColor);
  context.FillRect({r.x + r.width, r.y, kRing, r.height}, focusRingColor);
}

}  // namespace engine
