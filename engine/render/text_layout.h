#pragma once

#include <string_view>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"

namespace engine {

enum class TextAlign { kLeft, kCenter, kRight };
enum class TextVerticalAlign { kTop, kMiddle, kBottom };

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

/// Breaks runs into lines at '\n' and, when wrapWidth > 0, between words so no line is
/// wider than wrapWidth (a single word wider than that gets a line of its own).
std::vector<TextLine> LayoutText(Renderer& renderer, const std::vector<TextRun>& runs,
                                 float pixelSize, float wrapWidth);

/// Draws laid-out lines inside a pixel rectangle with the given alignment.
void DrawTextLines(Renderer& renderer, const std::vector<TextLine>& lines, float pixelSize,
                   const PixelRect& box, TextAlign align, TextVerticalAlign verticalAlign);

}  // namespace engine
