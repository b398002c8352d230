#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine {

/// A text label filling its rectangle. With richText, `<color=#rrggbb>` tags colour parts.
class Text final : public Widget {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 24;  // canvas units
  Color color = Color::White();
  TextAlign alignment = TextAlign::kLeft;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::kMiddle;
  bool wrap = true;
  bool richText = true;

  void Draw(UIDrawContext& context) override {
    context.DrawText(text, rect(), fontSize, color, alignment, verticalAlignment, wrap, richText);
  }
};

}  // namespace engine
