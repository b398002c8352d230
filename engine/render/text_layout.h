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
/// wider than wrapWidth (a single word wider than that is cut between its code points).
std::vector<TextLine> LayoutText(Renderer& renderer, const std::vector<TextRun>& runs,
                                 float pixelSize, float wrapWidth);

/// Keeps the first `maxLines` lines (at least one), the last ending in "…" when lines were
/// dropped.
void KeepLines(Renderer& renderer, std::vector<TextLine>& lines, size_t maxLines,
               float pixelSize);

/// Draws laid-out lines inside a pixel rectangle with the given alignment.
void DrawTextLines(Renderer& renderer, const std::vector<TextLine>& lines, float pixelSize,
                   const PixelRect& box, TextAlign align, TextVerticalAlign verticalAlign);

}  // namespace engine
