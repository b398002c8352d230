#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace engine {

/// A piece of text in one colour.
struct TextRun {
  std::string text;
  Color color;
};

/// Splits text with `<color=#rrggbb>` / `<color=#rrggbbaa>` ... `</color>` tags into runs.
/// Tags nest (the inner colour wins until its close). A tag without a partner, or with a
/// malformed colour, is kept as literal text. `&lt;` and `&amp;` stand for '<' and '&'.
/// Adjacent runs of one colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

/// The text to put in a rich-text label so that it shows as it is, tags included: every
/// '<' and '&' written as `&lt;` and `&amp;`. For whatever a player typed.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
