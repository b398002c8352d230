/*
 * Turns circles and text given in canvas units into pixel-space drawing, and answers a widget's
 * questions about its rectangle, scale and colour. Circles gather in the context's mesh until a
 * flush, while text goes through the renderer. Hover, press and focus are not kept in the widget:
 * each call looks them up in the world's UISystem.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
const Rect kNoRect;
}  // namespace

void UIDrawContext::FillCircle(Vec2 center, float radius, const Color& color) {
  std::vector<Vec2> points;
  float pixels = radius * scale;
  outline::Ellipse(ToPixels(center), {pixels, pixels}, outline::SegmentsFor(pixels), points);
  mesh.AddConvex(points.data(), static_cast<int>(points.size()), color);
}

void UIDrawContext::DrawText(std::string_view text, const Rect& box, float fontSize, const Color& color,
                             TextAlign align, TextVerticalAlign verticalAlign, bool wrap, bool rich) {
  if (text.empty()) return;
  // Shapes still waiting in the mesh go out first; drawn later, they would cover this text.
  Flush();
  const float pixelSize = fontSize * scale;
  std::vector<TextRun> runs = rich ? ParseRichText(text, color)
                                   : std::vector<TextRun>{{std::string(text), color}};
  PixelRect pixels = ToPixels(box);
  auto lines = LayoutText(renderer, runs, pixelSize, wrap ? pixels.width : 0);
  // Wrapped text stays inside its rectangle: the lines beyond its height (rounded to whole
  // lines) are left out.
  if (wrap) {
    // A box 50 pixels high with 20-pixel lines gives 2.5, which rounds to 3 lines. Even a box too
    // flat for half a line keeps one.
    float fit = std::round(pixels.height / renderer.LineHeight(pixelSize));
    KeepLines(renderer, lines, static_cast<size_t>(std::max(fit, 1.0f)), pixelSize);
  }
  DrawTextLines(renderer, lines, pixelSize, pixels, align, verticalAlign);
}

const Rect& Widget::rect() const {
  RectTransform* box = rectTransform();
  return box ? box->rect() : kNoRect;
}

float Widget::canvasScale() const {
  RectTransform* box = rectTransform();
  // Without a transform, or with a scale that is not positive, the answer is 1, so the result is
  // always above zero.
  return box && box->canvasScale() > 0 ? box->canvasScale() : 1.0f;
}

void Widget::OnDisable() { world().Get<UISystem>().Forget(*this); }

bool Selectable::hovered() const { return world().Get<UISystem>().hoveredWidget() == this; }

bool Selectable::pressed() const { return world().Get<UISystem>().IsCaptured(this); }

bool Selectable::focused() const {
  return world().Get<UISystem>().focused() == this;
}

Color Selectable::StateColor() const {
  // The order ranks the states: disabled beats pressed, and pressed beats hover or focus. A widget
  // still held after the pointer slid off it therefore keeps its pressed colour.
  if (!interactable) return disabledColor;
  if (pressed()) return pressedColor;
  if (hovered() || focused()) return highlightedColor;
  return normalColor;
}

}  // namespace engine
