#include "engine/render/rich_text.h"

#include <optional>

namespace engine {

namespace {

struct Tag {
  size_t begin, end;               // byte range of the tag in the text
  std::optional<Color> color;      // set for an opening tag
  bool matched = false;
};

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Finds every well-formed opening and closing tag, in order.
std::vector<Tag> FindTags(std::string_view text) {
  std::vector<Tag> tags;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with(kClose)) {
      tags.push_back({at, at + kClose.size(), std::nullopt});
    } else if (rest.starts_with(kOpen)) {
      size_t close = rest.find('>');
      if (close == std::string_view::npos) continue;
      std::string_view value = rest.substr(kOpen.size(), close - kOpen.size());
      if (value.empty() || value.front() != '#') continue;
      if (auto color = Color::FromHex(value)) tags.push_back({at, at + close + 1, color});
    }
  }
  return tags;
}

// Pairs each closing tag with the nearest open one before it; the rest stay unmatched.
void MatchTags(std::vector<Tag>& tags) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].color) {
      open.push_back(i);
    } else if (!open.empty()) {
      tags[open.back()].matched = true;
      tags[i].matched = true;
      open.pop_back();
    }
  }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor) {
  std::vector<Tag> tags = FindTags(text);
  MatchTags(tags);

  std::vector<TextRun> runs;
  std::vector<Color> stack{baseColor};
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == stack.back()) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), stack.back()});
    }
  };
  size_t at = 0;
  for (const Tag& tag : tags) {
    if (!tag.matched) continue;
    append(text.substr(at, tag.begin - at));
    if (tag.color) {
      stack.push_back(*tag.color);
    } else {
      stack.pop_back();
    }
    at = tag.end;
  }
  append(text.substr(at));
  return runs;
}

}  // namespace engine
