/*
 * Breaks coloured runs into lines, shortens the list to a maximum and draws it inside a box.
 * LayoutText measures one word at a time with the renderer and adds the widths up in TextLine,
 * which DrawTextLines later uses for alignment. Layout and drawing therefore need the same pixel
 * size. KeepLines, where a limit is wanted, goes between the two.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// Appends a piece to the line, merging with the last run when the colour is the same.
void Append(TextLine& line, std::string_view piece, const Color& color, float width) {
  // Merging saves DrawText calls later. The text is copied, so a line doesn't depend on the runs
  // it came from.
  if (!line.runs.empty() && line.runs.back().color == color) {
    line.runs.back().text += piece;
  } else {
    line.runs.push_back({std::string(piece), color});
  }
  line.width += width;
}

// Appends a word wider than a whole line, cut between code points wherever a line is full.
void AppendCut(std::vector<TextLine>& lines, Renderer& renderer, std::string_view word,
               const Color& color, float pixelSize, float wrapWidth) {
  for (size_t at = 0; at < word.size();) {
    size_t start = at;
    Utf8Next(word, at);
    std::string_view glyph = word.substr(start, at - start);
    float width = renderer.TextWidth(glyph, pixelSize);
    // An empty line takes the code point even when that alone is wider than wrapWidth; without the
    // first test an empty line would be left in front of it.
    if (lines.back().width > 0 && lines.back().width + width > wrapWidth) lines.emplace_back();
    Append(lines.back(), glyph, color, width);
  }
}

}  // namespace

std::vector<TextLine> LayoutText(Renderer& renderer, const std::vector<TextRun>& runs,
                                 float pixelSize, float wrapWidth) {
  // Starting with one line keeps lines.back() valid, and empty input gives one empty line.
  std::vector<TextLine> lines(1);
  for (const TextRun& run : runs) {
    std::string_view text = run.text;
    size_t at = 0;
    while (at < text.size()) {
      if (text[at] == '\n') {
        lines.emplace_back();
        ++at;
        continue;
      }
      // The next word together with the spaces in front of it.
      size_t end = at;
      while (end < text.size() && text[end] == ' ') ++end;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
      std::string_view piece = text.substr(at, end - at);
      float width = renderer.TextWidth(piece, pixelSize);
      TextLine& line = lines.back();
      // At wrapWidth 100, a line of 70 and a piece " word" of 40 make 110, so "word" starts a new
      // line without its space and is measured again. A piece of spaces alone becomes empty here.
      // The reference `line` may dangle after emplace_back, hence lines.back() below.
      if (wrapWidth > 0 && line.width > 0 && line.width + width > wrapWidth) {
        size_t word = piece.find_first_not_of(' ');
        piece = word == std::string_view::npos ? std::string_view() : piece.substr(word);
        lines.emplace_back();
        width = renderer.TextWidth(piece, pixelSize);
      }
      // Also reached by a word that has just moved to a new line and still doesn't fit.
      if (wrapWidth > 0 && width > wrapWidth) {
        AppendCut(lines, renderer, piece, run.color, pixelSize, wrapWidth);
      } else {
        Append(lines.back(), piece, run.color, width);
      }
      at = end;
    }
  }
  return lines;
}

void KeepLines(Renderer& renderer, std::vector<TextLine>& lines, size_t maxLines,
               float pixelSize) {
  if (lines.size() <= maxLines) return;
  // A limit of 0 still keeps one line, since the ellipsis needs a line to go on.
  lines.resize(std::max<size_t>(maxLines, 1));
  static constexpr std::string_view kEllipsis = "\u2026";
  TextLine& last = lines.back();
  Color color = last.runs.empty() ? Color::White() : last.runs.back().color;
  Append(last, kEllipsis, color, renderer.TextWidth(kEllipsis, pixelSize));
}

void DrawTextLines(Renderer& renderer, const std::vector<TextLine>& lines, float pixelSize,
                   const PixelRect& box, TextAlign align, TextVerticalAlign verticalAlign) {
  const float lineHeight = renderer.LineHeight(pixelSize);
  const float total = lineHeight * static_cast<float>(lines.size());
  float y = box.y;
  // Two lines of 20 in a box 100 high start 30 below its top. Text taller than the box gets a
  // negative offset and sticks out equally at both ends.
  if (verticalAlign == TextVerticalAlign::kMiddle) y += (box.height - total) * 0.5f;
  if (verticalAlign == TextVerticalAlign::kBottom) y += box.height - total;
  for (const TextLine& line : lines) {
    float x = box.x;
    if (align == TextAlign::kCenter) x += (box.width - line.width) * 0.5f;
    if (align == TextAlign::kRight) x += box.width - line.width;
    for (const TextRun& run : line.runs) {
      renderer.DrawText(run.text, x, y, pixelSize, run.color);
      // Moves on by the measured width so the next colour starts where this one ends.
      x += renderer.TextWidth(run.text, pixelSize);
    }
    y += lineHeight;
  }
}

}  // namespace engine
