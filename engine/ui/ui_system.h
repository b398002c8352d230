#pragma once

#include <map>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Dropdown;
class Input;
class Panel;
class RenderSystem;
class Widget;
struct UIDrawContext;

/// The World's screen-space UI: lays out every canvas, routes mouse and touch pointers to
/// widgets (each pointer separately, so several can be held at once), keeps the keyboard
/// focus, and draws the canvases after the world.
class UISystem final : public WorldSystem {
 public:
  explicit UISystem(World& world);

  /// Recomputes every rectangle (done each frame before input and before drawing).
  void Layout();
  /// The top-most pointer-taking widget at a screen point, or null.
  Widget* WidgetAt(Vec2 screenPoint);

  Widget* focused() const { return focused_.get(); }
  /// Runs whenever an interactable button-like widget is clicked or pressed with Enter (the
  /// game hangs its click sound here).
  EventList onClick;
  /// Drawn around the focused widget.
  Color focusRingColor = Color::Bytes(255, 204, 51);
  void SetFocus(Widget* widget);
  /// A drop-down shows its list above everything else while it is open.
  void SetOpenDropdown(Dropdown* dropdown);
  Dropdown* openDropdown() const { return openDropdown_.get(); }
  Widget* hoveredWidget() const { return hovered_.get(); }
  /// The widget a pointer went down on, while it is held.
  Widget* CapturedBy(int pointerId) const;
  /// Some pointer holds this widget.
  bool IsCaptured(const Widget* widget) const;

  void OnFrameBegin() override;
  void OnRender() override;

 private:
  friend class Canvas;
  friend class Widget;

  struct Entry {
    Widget* widget;
    Rect clip;     // canvas units
    float scale;
    int layer;     // position of its canvas in drawing order
  };

  void LayoutObject(GameObject& object, const Rect& parentRect, const Rect& clip, float scale,
                    int layer);
  /// The canvas layer of a laid-out widget, -1 when it is not laid out.
  int LayerOf(const Widget* widget) const;
  void DrawPopup(Dropdown& dropdown);
  void HandlePointers(Input& input);
  void HandleScroll(Input& input);
  /// Tab / Shift+Tab and the arrows move the focus in reading order, Enter submits; only on
  /// canvases with keyboard navigation and inside an open dialog, so keys the game plays with
  /// (arrows, Enter) stay the game's while neither is shown. A controller's D-pad and left
  /// stick step the same way and its A presses. Left and Right go to a focused widget that
  /// takes them (a slider) before they move the focus.
  void HandleNavigation(Input& input);
  std::vector<Widget*> NavigationStops() const;
  /// One step of the focus: back (-1) or on (+1), and whether it came from Left or Right.
  struct FocusStep {
    int direction = 0;
    bool sideways = false;
    bool operator==(const FocusStep&) const = default;
  };
  FocusStep KeyStep(Input& input);
  FocusStep PadStep(Input& input);
  /// The top-most modal panel laid out this frame, or null.
  Panel* OpenDialog() const;
  /// A dialog that has just opened gives its first text field the keyboard.
  void FocusOpenedDialog();
  void DrawFocusRing(UIDrawContext& context, const Widget& widget);
  void Forget(Widget& widget);

  Input& input_;
  RenderSystem& render_;
  std::vector<Canvas*> canvases_;
  std::vector<Entry> entries_;  // draw order of the last layout
  std::map<int, Ref<Widget>> captures_;
  Ref<Widget> focused_;
  Ref<Widget> hovered_;
  Ref<Dropdown> openDropdown_;
  Ref<Panel> openDialog_;
  FocusStep stickPush_;
  Mesh mesh_;
};

}  // namespace engine
